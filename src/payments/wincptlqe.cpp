// wnld:WinCptLqe, "Informe de Conceptos de Liquidaciones Definitivas ": the detailed payment
// sheet over a date range and a concept range, in the state the general reports window left;
// Klld:WinCptLqe, "Informe de Planilla de Pago de Liquidación Definitivas": the summarised or
// the detailed sheet over every concept, opened by that window.
#include "payments/payments.h"
#include "payments/wincptlqe_concepts.h"
#include "payments/wincptlqe_launcher.h"
#include "platform/framework/relation_manager.h"
#include "settlement/report_range.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/tables.h"

namespace payments {
namespace {

using ui::ControlKind;

// The controls bind straight to GLO fields, so what the user enters here is shared state that
// outlives the window. Prepare seeds part of it, and TakeAccepted checks it and runs the sheet.
class WinCptLqe : public Launcher {
 public:
  WinCptLqe()
      : Launcher("wnld:WinCptLqe", "WINCPTLQE",
                 "Informe de Conceptos de Liquidaciones Definitivas ") {
    ui::Window& w = Window();
    w.at({}, {}, 220, 124);
    w.add(ControlKind::Prompt, "?GLO:FCH:PROMPT", "Por Fecha :").at(8, 8, 50, 10);
    w.add(ControlKind::DropList, "?GLO:FCH")
        .at(60, 8, 60, 10)
        .set_entries({{"Retiro", "R"}, {"Liquidacion", "L"}, {"Contable", "C"}})
        .set_tip("Por Fecha :")
        .use(suite::bind(GLO.FCH));
    ConceptRange::add(*this, 8, 22);
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", "Fecha:").at(8, 48, 40, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .at(52, 48, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_D));
    w.add(ControlKind::Button, "?BUTTON:F_D", "C").at(106, 48, 12, 10);
    w.add(ControlKind::Entry, "?GLO:F_H")
        .at(124, 48, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_H));
    w.add(ControlKind::Button, "?BUTTON:F_H", "C").at(178, 48, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:TPCLASIF:PROMPT", "Datos de Clasificación :")
        .at(8, 64, 80, 10);
    w.add(ControlKind::DropList, "?GLO:TPCLASIF")
        .at(92, 64, 60, 10)
        .set_entries({{"Empleado", "E"}, {"Detalle", "D"}})
        .use(suite::bind(GLO.TPCLASIF));
    // The state the sheet selects comes from the general reports window: said here.
    w.add(ControlKind::String, "?ESTADO", "").at(8, 80, 200, 10);
    w.add(ControlKind::Button, "?INFORME", "Informe").at(110, 100, 50, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(164, 100, 50, 14);
    SecuredControls = {ConceptRange::kDesde, ConceptRange::kLookDesde,
                       ConceptRange::kHasta, ConceptRange::kLookHasta,
                       "?GLO:F_D",           "?BUTTON:F_D",
                       "?GLO:F_H",           "?BUTTON:F_H",
                       "?INFORME",           "?CLOSE"};
  }

  // CPT has to be open because ConceptRange looks typed codes up in it.
  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    OpenRelation(fw::Relate(SMR));
    return fw::Level::Benign;
  }

  // The date kind and the classification data go back to Retiro and Detalle at each opening. The
  // dates, the concept bounds and CODESTADO stay as the last user of GLO left them.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    GLO.RANGO_CPT = "1";
    GLO.FCH = "R";
    GLO.TPCLASIF = "D";
    // An empty CODESTADO shows as "Estado : Normal", and "2" as "Estado : Autorizadas".
    Window()["?ESTADO"].set_text("Estado : " + state_text(GLO.CODESTADO.text()));
    return Open();
  }

  fw::Level TakeAccepted() override {
    if (register_::take_range_calendar(*this, "?BUTTON:F_D", "?BUTTON:F_H")) {
      // The range is all these buttons change.
    } else if (Is("?INFORME")) {
      // Update must come before Checked, which reads the dates and bounds from GLO and not from
      // the controls.
      Update();
      // The checks come first, so the classification window does not open over a range that fails
      // them.
      if (Checked() && classify(Unclassified::Stop)) {
        // The range follows this window whichever launcher opened last.
        GLO.RANGO_CPT = "1";
        KLLD_CptLiqDef();
        // The code is read from GLO again, so the line shows whatever state stands once the sheet
        // returns.
        Window()["?ESTADO"].set_text("Estado : " + state_text(GLO.CODESTADO.text()));
      }
    } else {
      // The result is ignored: a control outside the range changes nothing here, and the base
      // handler below runs either way.
      ConceptRange::take_accepted(*this);
    }
    return Launcher::TakeAccepted();
  }

 private:
  // Stops at the first failure, so the user sees one message at a time. A missing end date with a
  // start date given is told as "Fechas Invertidas", because 0 is below any real date; with both
  // dates missing the first test passes and the third catches it. Equal dates pass as a one-day
  // range.
  static bool Checked() {
    if (GLO.F_H.get() < GLO.F_D.get()) return revise("Fechas Invertidas");
    // The bounds compare as text, not as numbers: from "9" to "10" counts as inverted, since "1"
    // sorts before "9".
    if (ConceptRange::inverted()) return revise("Conceptos Invertido");
    if (GLO.F_H.get() <= 0 || GLO.F_D.get() <= 0 || ConceptRange::empty_bound())
      return revise("debe indicar Campos de La ventana");
    return true;
  }
};

// There are no entries here: the dates, date kind, state and classification data are those already
// in GLO, so they must be set before this window opens.
class WinCptLqeSheets : public Launcher {
 public:
  WinCptLqeSheets()
      : Launcher("Klld:WinCptLqe", "KLLDWINCPTLQE",
                 "Informe de Planilla de Pago de Liquidación Definitivas") {
    ui::Window& w = Window();
    w.at({}, {}, 180, 40);
    w.add(ControlKind::Button, "?RESUMIDO", "Resumido").at(8, 14, 50, 14);
    w.add(ControlKind::Button, "?DETALLADO", "Detallado").at(64, 14, 50, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(120, 14, 50, 14);
    SecuredControls = {"?RESUMIDO", "?DETALLADO", "?CLOSE"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    GLO.RANGO_CPT = "0";
    return Open();
  }

  fw::Level TakeAccepted() override {
    // The pressed button is noted before classify opens another window, and that note picks the
    // sheet afterwards.
    const bool summarised = Is("?RESUMIDO");
    if ((summarised || Is("?DETALLADO")) && classify(Unclassified::Stop)) {
      // Every concept, whichever launcher opened last.
      GLO.RANGO_CPT = "0";
      summarised ? KLLD_CptLiqRes() : KLLD_CptLiqDef();
    }
    return Launcher::TakeAccepted();
  }
};

}  // namespace

// X and T match in either case. Any code not listed, not just the empty one, reads as "Normal".
std::string state_text(std::string_view code) {
  if (code == "1") return "Autorizadas Nomina";
  if (code == "2") return "Autorizadas";
  if (code == "X" || code == "x") return "Aplazadas";
  if (code == "T" || code == "t") return "Todas";
  return "Normal";
}

}  // namespace payments

// The window is a temporary that lives for this one Run, so a later call builds a new one and only
// GLO carries values over.
void wnld_WinCptLqe() {
  payments::WinCptLqe().Run();
}

void Klld_WinCptLqe() {
  payments::WinCptLqeSheets().Run();
}
