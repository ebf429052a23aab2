// Klld:WinRptLQE, "Informe de Conceptos de Liquidaciones Definitivas ": the date kind, the
// range, the state and the classification data of the concept totals, the payment sheets and
// the payment relations, whose launchers it opens by name.
#include "frame/frame.h"
#include "payments/payments.h"
#include "payments/registrations.h"
#include "payments/report_state.h"
#include "platform/framework/relation_manager.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "settlement/report_range.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/tables.h"

namespace payments {
namespace {

using ui::ControlKind;

// Collects in GLO the choices the launchers work from. Each of the three report buttons goes
// through Launch, which checks the range and turns the state's text into its code before the next
// window opens.
class WinRptLQE : public frame::WindowFrame {
 public:
  WinRptLQE()
      : WindowFrame("Klld:WinRptLQE", "KLLD061",
                    "Informe de Conceptos de Liquidaciones Definitivas ") {
    ui::Window& w = Window();
    w.at({}, {}, 250, 132);
    w.add(ControlKind::Prompt, "?GLO:FCH:PROMPT", "Por Fecha :").at(10, 10, 60, 10);
    w.add(ControlKind::DropList, "?GLO:FCH")
        .at(76, 8, 80, 12)
        .set_entries({{"Retiro", "R"}, {"Liquidacion", "L"}, {"Contable", "C"}})
        .set_tip("Por Fecha :")
        .use(suite::bind(GLO.FCH));
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", "Fecha :").at(10, 28, 60, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .at(76, 28, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_D));
    w.add(ControlKind::Button, "?BUTTON4", "C").at(130, 28, 12, 10);
    w.add(ControlKind::Entry, "?GLO:F_H")
        .at(150, 28, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_H));
    w.add(ControlKind::Button, "?BUTTON5", "C").at(204, 28, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:ESTADOLQE:PROMPT", "Estado :").at(10, 46, 60, 10);
    // The text serves both as what is shown and as what is stored, so GLO.ESTADOLQE holds a
    // state's name. Launch derives the code from it.
    std::vector<ui::Entry> states;
    for (const ReportState& s : kReportStates) states.push_back({s.text, s.text});
    w.add(ControlKind::DropList, "?GLO:ESTADOLQE")
        .at(76, 44, 100, 12)
        .set_entries(std::move(states))
        .set_tip("Estado de las Liquidaciones")
        .use(suite::bind(GLO.ESTADOLQE));
    w.add(ControlKind::Prompt, "?GLO:TPCLASIF:PROMPT", "Datos de Clasificación :")
        .at(10, 64, 88, 10);
    w.add(ControlKind::DropList, "?GLO:TPCLASIF")
        .at(100, 62, 80, 12)
        .set_entries({{"Empleado", "E"}, {"Detalle", "D"}})
        .use(suite::bind(GLO.TPCLASIF));
    w.add(ControlKind::Button, "?BUTTON1", "Totales por Concepto").at(10, 86, 110, 14);
    w.add(ControlKind::Button, "?BUTTON2", "Planilla de Pagos").at(128, 86, 110, 14);
    w.add(ControlKind::Button, "?BUTTON3", "Relaciones de Pago").at(10, 108, 110, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(128, 108, 110, 14);
    SecuredControls = {"?GLO:F_D", "?Button4", "?GLO:F_H", "?Button5",
                       "?Button1", "?Button2", "?Button3", "?Close"};
  }

  fw::Level OpenFiles() override {
    // Each table has its own type, so the casts give the list the single element type that the
    // loop needs.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&ARE), static_cast<db::TableAccess*>(&BCO),
          static_cast<db::TableAccess*>(&CCF), static_cast<db::TableAccess*>(&CCO),
          static_cast<db::TableAccess*>(&DPT), static_cast<db::TableAccess*>(&MTR),
          static_cast<db::TableAccess*>(&REL), static_cast<db::TableAccess*>(&SMR)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    // Every opening starts from these; the dates keep what the process holds.
    GLO.ESTADOLQE = "Autorizadas";
    GLO.TPCLASIF = "D";
    GLO.FCH = "R";
    return Open();
  }

  fw::Level TakeAccepted() override {
    // The base handler runs first here, and a level other than Benign ends the handling, so no
    // calendar or launcher opens after it.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    // A calendar button returns here, before the branch that calls RaiseEnd.
    if (register_::take_range_calendar(*this, "?BUTTON4", "?BUTTON5")) return fw::Level::Benign;
    // Only the start entry moves the other date. An end typed below the start stays as typed until
    // Launch reports it.
    if (Is("?GLO:F_D")) {
      RaiseEnd();
    } else if (Is("?BUTTON1")) {
      Launch("Klld:WinTotCptLqe");
    } else if (Is("?BUTTON2")) {
      Launch("Klld:WinCptLqe");
    } else if (Is("?BUTTON3")) {
      Launch("Klld:RelPago");
    }
    return fw::Level::Benign;
  }

 private:
  // A start after the end moves the end with it.
  void RaiseEnd() {
    // With a start of 81000 and an end of 80990, the end becomes 81000. An end with no date (0) is
    // filled in the same way, which gives a one-day range.
    if (GLO.F_H.get() <= GLO.F_D.get()) GLO.F_H = GLO.F_D.get();
    Window().display();
  }

  // The order matters: Update brings the entries into GLO, the range is checked on those values,
  // and only then is the launcher called. On a problem nothing opens and CODESTADO keeps its
  // earlier value.
  void Launch(const char* launcher) {
    Update();
    if (const char* problem = range_problem(GLO.F_D, GLO.F_H)) {
      ui::message(problem, "Revise", ui::Icon::Hand);
      return;
    }
    // The code is worked out only here, so changing the drop list does not alter CODESTADO until a
    // launcher is opened. A text that matches no state gives an empty code, which state_text names
    // "Normal".
    GLO.CODESTADO = state_code(GLO.ESTADOLQE.text());
    register_::call_action(launcher);
    Reset();
  }
};

}  // namespace

// Returns nullptr when the range can be used, otherwise a string literal that the caller must not
// free. The inverted test comes first: from 81000 to 0 is "Fechas Invertidas", while 0 to 0
// reaches the second message.
const char* range_problem(rt::Date from, rt::Date to) {
  if (to < from) return "Fechas Invertidas";
  if (to <= 0 || from <= 0) return "debe indicar Campos de La ventana";
  return nullptr;
}

// Both sides are uppercased, so case does not matter, but only the given text is clipped: a table
// text with trailing blanks would not match. The first match wins.
std::string state_code(std::string_view text) {
  const std::string t = rt::upper(rt::clip(text));
  for (const ReportState& s : kReportStates)
    if (t == rt::upper(s.text)) return s.code;
  return {};
}

}  // namespace payments

void Klld_WinRptLQE() {
  payments::WinRptLQE().Run();
}
