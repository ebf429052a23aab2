#pragma once
// The concept range of a launcher ("Conceptos:" "Desde" and "Hasta", each with "..."):
// GLO:DESDE_CPT and GLO:HASTA_CPT, a typed code that no concept has opening the concept
// selection, and "Desde" raising "Hasta" when it is not above it. The payment-sheet window
// and the concept-totals window place the same entries and answer them through this.
#include "frame/frame.h"

namespace payments {

struct ConceptRange {
  // The controls' uses.
  static constexpr const char* kDesde = "?GLO:DESDE_CPT";
  static constexpr const char* kHasta = "?GLO:HASTA_CPT";
  static constexpr const char* kLookDesde = "?BUTTON:DESDE_CPT";
  static constexpr const char* kLookHasta = "?BUTTON:HASTA_CPT";

  // The prompt, the column titles, both entries and both "..." buttons, from (x, y).
  static void add(frame::WindowFrame& w, int x, int y);
  // Answers an accepted control of the range; false when it is none of them.
  static bool take_accepted(frame::WindowFrame& w);
  // The checks of "Informe" on the range, compared as text: "Hasta" below "Desde" (told as
  // "Conceptos Invertido"), and a bound left empty.
  static bool inverted();
  static bool empty_bound();
};

}  // namespace payments
