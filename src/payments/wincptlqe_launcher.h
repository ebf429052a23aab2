#pragma once
// What the payment-sheet and concept-totals launchers share: the help of the date-range
// window on Alt+F11, and the classification step (KLLD:WinCla over GLO:TPCLASIF, then
// GLO:FILTRADO and GLO:ORDEN built from the chosen criteria).
#include <string>
#include <string_view>

#include "frame/frame.h"

namespace payments {

class Launcher : public frame::WindowFrame {
 public:
  using WindowFrame::WindowFrame;
  fw::Level TakeWindowEvent() override;
};

enum class Unclassified {
  Stop,       // "Proceso No Continuado": no report runs
  NoCriteria  // the report runs over every settlement of the range, in one group
};

// True when the report may run. Left without completing the window, GLO:QCL is emptied and
// `left` decides. A criterion the builder refuses is said, and no report runs.
bool classify(Unclassified left);

// The general reports window's name of a report state code ("Normal" for the empty one).
std::string state_text(std::string_view code);

// A check of "Informe" that failed: the message with caption "Revise"; false.
bool revise(const char* text);

}  // namespace payments
