// Klld:WinTotCptLqe, "Totales de Conceptos de Liquidación Definitivas": the concept range of
// the concept totals, then the classification (left without completing: no criteria, one
// group) and KLLD:TotCptLiqDef over the range, dates and state the general reports window set.
#include "payments/payments.h"
#include "payments/wincptlqe_concepts.h"
#include "payments/wincptlqe_launcher.h"
#include "platform/framework/relation_manager.h"
#include "suite/tables.h"

namespace payments {
namespace {

using ui::ControlKind;

class WinTotCptLqe : public Launcher {
 public:
  WinTotCptLqe()
      : Launcher("Klld:WinTotCptLqe", "WINTOTCPTLQE",
                 "Totales de Conceptos de Liquidación Definitivas") {
    ui::Window& w = Window();
    w.at({}, {}, 180, 70);
    ConceptRange::add(*this, 8, 10);
    w.add(ControlKind::Button, "?INFORME", "Informe").at(70, 46, 50, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(124, 46, 50, 14);
    SecuredControls = {ConceptRange::kDesde, ConceptRange::kLookDesde,
                       ConceptRange::kHasta, ConceptRange::kLookHasta,
                       "?INFORME",           "?CLOSE"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    return Open();
  }

  fw::Level TakeAccepted() override {
    if (Is("?INFORME")) {
      Update();
      if (ConceptRange::inverted())
        revise("Conceptos Invertido");
      else if (ConceptRange::empty_bound())
        revise("debe indicar Campos de La ventana");
      else if (classify(Unclassified::NoCriteria))
        KLLD_TotCptLiqDef();
    } else {
      ConceptRange::take_accepted(*this);
    }
    return Launcher::TakeAccepted();
  }
};

}  // namespace
}  // namespace payments

void Klld_WinTotCptLqe() {
  payments::WinTotCptLqe().Run();
}
