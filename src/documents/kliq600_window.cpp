// KLIQ600, "Informes de Liquidaciones": the date the range applies to, the range, the kind of
// classification data, and four reports, each after the classification window: the two
// employee lists and the two settlement documents, all run on this window's thread.
#include "classification/classification.h"
#include "documents/documents.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "settlement/criteria_sql.h"
#include "settlement/report_range.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace documents {
namespace {

using ui::ControlKind;

// The report of each button, by its registered name.
struct ReportButton {
  const char* control;
  const char* caption;
  const char* procedure;
};
// The constructor makes a button from each row and TakeAccepted finds the pressed one here, so
// both follow the table. The procedure has to be a name in the registry, and a new control must
// also be added to SecuredControls by hand.
constexpr ReportButton kReports[] = {
    {"?Button3", "Liquidaciones General Sumaria", "liq630r"},
    {"?Button4", "Liquidaciones Confirmadas Sumarias", "liq640"},
    {"?Button5", "Liquidaciones General Detalladas", "wnld:Lqd645r"},
    {"?Button6", "Liquidaciones Confirmadas Detalladas", "wnld:Lqd650r"},
};

class Kliq600 : public frame::WindowFrame {
 public:
  Kliq600() : WindowFrame("KLIQ600", "KLIQ600", "Informes de Liquidaciones") {
    // The entries and lists below are bound straight to fields of GLO, so this class keeps no copy
    // of the range, the date kind or the classification kind.
    ui::Window& w = Window();
    w.at({}, {}, 232, 150);
    w.add(ControlKind::Prompt, "?GLO:FCH:PROMPT", "Por Fecha :").at(8, 8, 60, 10);
    w.add(ControlKind::DropList, "?GLO:FCH")
        .at(70, 8, 80, 10)
        .set_tip("Por Fecha :")
        .set_entries({{"Retiro", "R"}, {"Liquidacion", "L"}, {"Contable", "C"}})
        .use(suite::bind(GLO.FCH));
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", "Del :").at(8, 24, 60, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .at(70, 24, 60, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_D));
    w.add(ControlKind::Button, "?Button1", "C").at(132, 24, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:F_H:PROMPT", "Al :").at(8, 38, 60, 10);
    w.add(ControlKind::Entry, "?GLO:F_H")
        .at(70, 38, 60, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_H));
    w.add(ControlKind::Button, "?Button2", "C").at(132, 38, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:TPCLASIF:PROMPT", "Datos de Clasificación :")
        .at(8, 54, 90, 10);
    w.add(ControlKind::DropList, "?GLO:TPCLASIF")
        .at(100, 54, 80, 10)
        .set_entries({{"Empleado", "E"}, {"Detalle", "D"}})
        .use(suite::bind(GLO.TPCLASIF));
    // Buttons are 14 high and 16 apart, so the four rows land at 72, 88, 104 and 120.
    int y = 72;
    for (const ReportButton& b : kReports) {
      w.add(ControlKind::Button, b.control, b.caption).at(8, y, 216, 14);
      y += 16;
    }
    w.add(ControlKind::Button, "?Close", "Salir").at(174, y + 2, 50, 14);
    SecuredControls = {"?GLO:F_D", "?Button1", "?GLO:F_H", "?Button2", "?Button3",
                       "?Button4", "?Button5", "?Button6", "?Close"};
  }

  // The casts give the braced list one element type; pointers to different table classes would not
  // let the compiler deduce it.
  fw::Level OpenFiles() override {
    // The classification window and the reports find these open.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&ARE), static_cast<db::TableAccess*>(&BCO),
          static_cast<db::TableAccess*>(&CCF), static_cast<db::TableAccess*>(&CCO),
          static_cast<db::TableAccess*>(&DPT), static_cast<db::TableAccess*>(&MTR),
          static_cast<db::TableAccess*>(&REL), static_cast<db::TableAccess*>(&VSV)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  // The globals are filled before Open, so the window starts with these values whatever GLO held:
  // retirement date, detail data, and thirty days back through today, which makes 31 days because
  // the reports include both ends.
  fw::Level Prepare() override {
    CancelControl = "?Close";
    GLO.F_D = rt::today() - 30;
    GLO.F_H = rt::today();
    GLO.FCH = "R";
    GLO.TPCLASIF = "D";
    return Open();
  }

  // The base class goes first, and a level other than Benign ends the handling there, before the
  // calendars and the reports.
  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    register_::take_range_calendar(*this, "?Button1", "?Button2");
    for (const ReportButton& b : kReports)
      if (Is(b.control)) RunReport(b);
    return fw::Level::Benign;
  }

 private:
  // The outcome of the classification window, completed or not, goes to classified(); a false
  // answer returns to this window without running a report. The report is called by its registered
  // name, and the window is displayed again once it returns.
  void RunReport(const ReportButton& b) {
    Update();
    if (!classification::classified(KLLD_WinCla() == fw::RequestCompleted,
                                    classification::Unclassified::Stop, {.tables = {"LQD", "LQE"}}))
      return;
    ODRIVERPEGAR("");
    register_::call_action(b.procedure);
    Window().display();
  }
};

}  // namespace
}  // namespace documents

// The window object is a temporary that lasts until Run returns; each call builds a new one.
void KLIQ600() {
  documents::Kliq600().Run();
}
