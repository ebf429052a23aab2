#include "payments/wincptlqe_concepts.h"

#include "classification/classification.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/tables.h"

namespace payments {
namespace {

using ui::ControlKind;

// The concept selection over the bound's code: true with the chosen code in bound, false
// when the user left it without choosing.
bool select_concept(frame::WindowFrame& w, suite::GlobalText& bound) {
  CPT.clear();
  CPT.CONCEPTO = bound.text();
  fw::GlobalRequest = w.AllowedRequest(fw::kSelectRecord);
  const bool chosen = Wnld_BrwCptos() == fw::kRequestCompleted;
  if (chosen) bound = CPT.CONCEPTO.text();
  return chosen;
}

bool concept_exists(const std::string& code) {
  CPT.clear();
  CPT.CONCEPTO = code;
  return CPT.get(CPT.CPTLLAVE);
}

// "Hasta" follows "Desde" up when it is not above it (an empty "Hasta" never is).
void raise_hasta() {
  if (!(GLO.HASTA_CPT.text() > GLO.DESDE_CPT.text())) GLO.HASTA_CPT = GLO.DESDE_CPT.text();
}

}  // namespace

void ConceptRange::add(frame::WindowFrame& f, int x, int y) {
  ui::Window& w = f.Window();
  w.add(ControlKind::Prompt, "?PROMPT:CONCEPTOS", "Conceptos:").at(x, y + 10, 40, 10);
  w.add(ControlKind::String, "?STRING:DESDE", "Desde").at(x + 44, y, 30, 10);
  w.add(ControlKind::String, "?STRING:HASTA", "Hasta").at(x + 104, y, 30, 10);
  w.add(ControlKind::Entry, kDesde)
      .at(x + 44, y + 10, 40, 10)
      .set_picture("@s4")
      .use(suite::bind(GLO.DESDE_CPT));
  w.add(ControlKind::Button, kLookDesde, "...").at(x + 86, y + 10, 12, 10);
  w.add(ControlKind::Entry, kHasta)
      .at(x + 104, y + 10, 40, 10)
      .set_picture("@s4")
      .use(suite::bind(GLO.HASTA_CPT));
  w.add(ControlKind::Button, kLookHasta, "...").at(x + 146, y + 10, 12, 10);
}

bool ConceptRange::take_accepted(frame::WindowFrame& w) {
  const bool desde = w.Is(kDesde) || w.Is(kLookDesde);
  if (!desde && !w.Is(kHasta) && !w.Is(kLookHasta)) return false;
  w.Update();
  suite::GlobalText& bound = desde ? GLO.DESDE_CPT : GLO.HASTA_CPT;
  if (w.Is(kLookDesde) || w.Is(kLookHasta)) {
    select_concept(w, bound);
  } else if (!bound.empty() && !concept_exists(bound.text()) && !select_concept(w, bound)) {
    // Left without a concept: the typed text stays, and so does the focus.
    w.Window().select(desde ? kDesde : kHasta);
    return true;
  }
  if (desde) raise_hasta();
  w.Window().display();
  return true;
}

bool ConceptRange::inverted() {
  return GLO.HASTA_CPT.text() < GLO.DESDE_CPT.text();
}

bool ConceptRange::empty_bound() {
  return GLO.DESDE_CPT.empty() || GLO.HASTA_CPT.empty();
}

}  // namespace payments
