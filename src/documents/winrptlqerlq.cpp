// Klld:WinRptLqeRlq "Informes de Reliquidacion Liquidaciones" and Klld:WinRptLqeRlqManual
// "Informes de Reliquidacion Manuales": the scope of the re-settlement receipts. Opened by a
// register's "Imprime" (GLO:TPCLASIF 'U', the settlement in the thread's LQE buffer) they
// print that one settlement; otherwise a date range with classification criteria.
#include "classification/classification.h"
#include "documents/documents.h"
#include "documents/rptlqerlqesp.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/criteria_sql.h"
#include "settlement/report_range.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace documents {
namespace {

using ui::ControlKind;

// The test reads GLO:TPCLASIF anew each time, and the answer holds while the window is open: with
// 'U' the list bound to the field is hidden, and otherwise Prepare writes 'D' and the list offers
// only 'E' and 'D'. Case and trailing blanks do not count.
bool one_settlement() {
  return rt::upper(rt::clip(GLO.TPCLASIF.text())) == "U";
}

class WinRptLqeRlq : public frame::WindowFrame {
 public:
  explicit WinRptLqeRlq(bool manual)
      : WindowFrame(manual ? "Klld:WinRptLqeRlqManual" : "Klld:WinRptLqeRlq",
                    manual ? "KLLDRLQMAN" : "KLLDRLQ",
                    manual ? "Informes de Reliquidacion Manuales"
                           : "Informes de Reliquidacion Liquidaciones"),
        manual_(manual) {
    ui::Window& w = Window();
    // The 18 units between the two heights are the row of "?ESPECIAL", which the manual window
    // lacks.
    w.at({}, {}, 236, manual ? 120 : 138);
    w.add(ControlKind::Prompt, "?GLO:FCH:PROMPT", "Por Fecha :").at(8, 8, 60, 10);
    w.add(ControlKind::DropList, "?GLO:FCH")
        .at(72, 8, 80, 10)
        .set_tip("Por Fecha :")
        .set_entries({{"Retiro", "R"}, {"Liquidacion", "L"}, {"Contable", "C"}})
        .use(suite::bind(GLO.FCH));
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", "Del :").at(8, 24, 24, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .at(34, 24, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_D));
    w.add(ControlKind::Button, "?CALDESDE", "C").at(88, 24, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:F_H:PROMPT", "Al :").at(110, 24, 18, 10);
    w.add(ControlKind::Entry, "?GLO:F_H")
        .at(130, 24, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_H));
    w.add(ControlKind::Button, "?CALHASTA", "C").at(184, 24, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:TPCLASIF:PROMPT", "Datos de Clasificación :")
        .at(8, 40, 90, 10);
    w.add(ControlKind::DropList, "?GLO:TPCLASIF")
        .at(100, 40, 80, 10)
        .set_entries({{"Empleado", "E"}, {"Detalle", "D"}})
        .use(suite::bind(GLO.TPCLASIF));
    w.add(ControlKind::Prompt, "?GLO:LQEESTADO:PROMPT", "Estado :").at(8, 56, 60, 10);
    w.add(ControlKind::DropList, "?GLO:LQEESTADO")
        .at(72, 56, 80, 10)
        .set_tip("Estado")
        .set_entries({{"Normal", "N"}, {"Autorizadas", "A"}, {"Todas", "T"}})
        .use(suite::bind(GLO.LQEESTADO));
    w.add(ControlKind::Button, "?DETALLADAS", "Reliquidacion Detalladas").at(8, 76, 220, 14);
    // y is the top of the next free row. The manual window keeps 94 and puts "?CLOSE" at 98; the
    // other one moves on to 112 and puts it at 116. Both leave 8 units below that button.
    int y = 94;
    if (!manual) {
      w.add(ControlKind::Button, "?ESPECIAL", "Reliquidación Especial").at(8, y, 220, 14);
      y += 18;
    }
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(178, y + 4, 50, 14);
    // The names go in window order, so "?ESPECIAL" has to be pushed between "?DETALLADAS" and
    // "?CLOSE", and only in the window that has it.
    SecuredControls = {"?GLO:F_D", "?CALDESDE", "?GLO:F_H", "?CALHASTA", "?DETALLADAS"};
    if (!manual) SecuredControls.push_back("?ESPECIAL");
    SecuredControls.push_back("?CLOSE");
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQD), static_cast<db::TableAccess*>(&LQE),
          static_cast<db::TableAccess*>(&EMP), static_cast<db::TableAccess*>(&CPT)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  // Puts the default scope into the GLO fields before the window opens on them. The mode has to be
  // read first, because the range branch overwrites the GLO:TPCLASIF that tells it.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    GLO.FCH = "R";
    GLO.LQEESTADO = "N";
    const bool one = one_settlement();
    if (one) {
      // Both ends take the withdrawal date of the buffered settlement, which agrees with the 'R'
      // (Retiro) put in GLO:FCH above. The LQE buffer must therefore already hold that settlement
      // when the window is run.
      GLO.F_D = LQE.F_RETIRO;
      GLO.F_H = LQE.F_RETIRO;
    } else {
      // The range opens on the last 30 days: on 31 March it runs from 1 March to 31 March.
      GLO.F_D = rt::today() - 30;
      GLO.F_H = rt::today();
      GLO.TPCLASIF = "D";
    }
    ui::Window& w = Window();
    // With one settlement the date controls show its date but cannot be changed, and the
    // classification list is hidden so that 'U' stays in its field. The state list remains usable
    // in both modes.
    for (const char* c : {"?GLO:FCH", "?GLO:F_D", "?CALDESDE", "?GLO:F_H", "?CALHASTA"})
      w[c].set_disabled(one);
    for (const char* c : {"?GLO:TPCLASIF", "?GLO:TPCLASIF:PROMPT"}) w[c].set_hidden(one);
    return Open();
  }

  // The frame handles the event first, and any level other than Benign ends it here. Update comes
  // before Print because Print and the procedures it runs work from the GLO fields the controls
  // are bound to.
  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (register_::take_range_calendar(*this, "?CALDESDE", "?CALHASTA")) return fw::Level::Benign;
    if (Is("?DETALLADAS") || Is("?ESPECIAL")) {
      Update();
      Print(Is("?ESPECIAL"));
    }
    return fw::Level::Benign;
  }

 private:
  // The receipt of this window's button: the manual window takes the kind of the settlement
  // in the buffer, an automatic one (INDRELIQ '1') to the automatic receipt.
  std::string Receipt(bool special) const {
    // The special receipt is decided first and can only be asked for in the automatic window, the
    // one with its button.
    if (special) return "Klld:RptLqeRlqEsp";
    if (!manual_) return "Klld:RptLqeRlq";
    // INDRELIQ means something only when the buffer holds the chosen settlement. From the manual
    // window, 'U' with INDRELIQ '1' gives Klld:RptLqeRlq, while a date range gives
    // Klld:RptLqeRlqManual whatever the buffer holds.
    if (one_settlement() && rt::clip(LQE.INDRELIQ.text()) == "1") return "Klld:RptLqeRlq";
    return "Klld:RptLqeRlqManual";
  }

  // Gets the classification criteria, checks them and calls the receipt by name. The receipt is
  // given no argument here, so the scope has to be in the shared GLO and LQE fields before the
  // call.
  void Print(bool special) {
    if (!one_settlement()) {
      if (KLLD_WinCla() != fw::RequestCompleted) {
        // A cancelled criteria window empties GLO:QCL, so that a half-made choice does not stay
        // for the next print.
        GLO.QCL.free();
        ui::message("Proceso No Continuado", "Atencion", ui::Icon::Hand);
        return;
      }
    } else {
      // One settlement needs no classification, so criteria kept from an earlier range print are
      // dropped before the filter is built.
      GLO.QCL.free();
    }
    const classification::CriteriaSql criteria = classification::build_filter_and_order();
    // Only the outcome is used here: criteria that cannot be built stop the print with their own
    // text, before any receipt opens.
    if (!criteria.ok) {
      ui::message(criteria.error, "Atencion", ui::Icon::Hand);
      return;
    }
    const std::string receipt = Receipt(special);
    // A receipt that cannot be called by its name is reported, and the window stays open for
    // another choice.
    if (!proc::call(receipt))
      ui::message("El procedimiento " + receipt + " no está disponible en esta instalación",
                  "Atencion", ui::Icon::Exclamation);
    Window().display();
  }

  // Set once by the constructor; it decides the window's name, its layout and which receipt
  // Receipt picks.
  bool manual_;
};

}  // namespace

// Makes the special receipt and both windows reachable by name. The windows take no argument, so
// the string the registry hands over is ignored.
void register_resettlement_receipts() {
  register_report(kRptLqeRlqEsp, rptlqerlqesp_work);
  proc::register_procedure("Klld:WinRptLqeRlq", [](const std::string&) { Klld_WinRptLqeRlq(); });
  proc::register_procedure("Klld:WinRptLqeRlqManual",
                           [](const std::string&) { Klld_WinRptLqeRlqManual(); });
}

}  // namespace documents

void Klld_WinRptLqeRlq() {
  documents::WinRptLqeRlq(false).Run();
}

void Klld_WinRptLqeRlqManual() {
  documents::WinRptLqeRlq(true).Run();
}
