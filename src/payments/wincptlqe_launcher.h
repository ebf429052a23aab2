#pragma once
// What the payment-sheet and concept-totals launchers share: the help of the date-range
// window on Alt+F11, and the classification step (KLLD:WinCla over GLO:TPCLASIF, then
// GLO:FILTRADO and GLO:ORDEN built from the chosen criteria).
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "settlement/criteria_sql.h"

namespace payments {

class Launcher : public frame::WindowFrame {
 public:
  using WindowFrame::WindowFrame;
  fw::Level TakeWindowEvent() override;
};

using classification::Unclassified;

// classification::classified over KLLD:WinCla, the dates of the criteria read as dates.
bool classify(Unclassified left);

// The general reports window's name of a report state code ("Normal" for the empty one).
std::string state_text(std::string_view code);

// A check of "Informe" that failed: the message with caption "Revise"; false.
bool revise(const char* text);

}  // namespace payments
