// PS031d, "Confirma Liquidación": the user confirms the computation of the header the browse
// left in the LQE buffer, or of all pending or a classified set, sees the user variables the
// computation reads, and learns at the end whether the run completed.
#include <string>
#include <vector>

#include "computation/computation.h"
#include "computation/process_variables.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace computation {
namespace {

using ui::ControlKind;

// One constant for the list entry and for the value Ask stores, so the preset scope matches an
// entry of the list.
constexpr const char* kParticular = "Particular";

// Puts a bar between reasons and none at the ends: "a" and "b" give "a|b", and an empty list gives
// an empty text.
std::string joined(const std::vector<std::string>& reasons) {
  std::string out;
  for (const std::string& r : reasons) out += (out.empty() ? "" : "|") + r;
  return out;
}

// Prepare opens the tables and fills the variables list, Ask presets the scope, TakeAccepted
// reacts to the list and starts the run, and Kill clears up. The text controls are bound to the
// string members at the end of the class, so the methods change those strings and not the
// controls.
class Ps031d : public frame::WindowFrame {
 public:
  Ps031d() : WindowFrame("PS031d", "KLLD026", "Confirma Liquidación") {
    ui::Window& w = Window();
    w.at({}, {}, 330, 170);
    w.add(ControlKind::Sheet, "?SHEET1").at(4, 4, 322, 110);
    w.add(ControlKind::Tab, "?TAB1", "Parametros").set_parent("?SHEET1");
    w.add(ControlKind::Prompt, "?GLO:TIPO_LIQ:PROMPT", "Tipo de Liquidacion :")
        .set_parent("?TAB1")
        .at(12, 26, 76, 10);
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .set_parent("?TAB1")
        .at(92, 24, 80, 12)
        .set_entries(
            {{kParticular, kParticular}, {"Global", "Global"}, {"Clasificado", "Clasificado"}})
        .set_msg("Tipo de Liquidacion")
        .set_tip("Tipo de Liquidacion")
        .use(suite::bind(GLO.TIPO_LIQ));
    w.add(ControlKind::String, "?LOC:EMPLEADO")
        .set_parent("?TAB1")
        .at(12, 44, 80, 10)
        .set_picture("@s20")
        .use(empleado_);
    w.add(ControlKind::String, "?LOC:NOMBRE")
        .set_parent("?TAB1")
        .at(96, 44, 200, 10)
        .set_picture("@s35")
        .use(nombre_);
    w.add(ControlKind::Tab, "?TAB2", "Tabla de Variables").set_parent("?SHEET1");
    w.add(ControlKind::List, "?LIST1")
        .set_parent("?TAB2")
        .at(10, 22, 310, 86)
        .set_format(process_variables_format());
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").at(226, 150, 48, 14).set_icon("Aceptar.ICO");
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(278, 150, 48, 14).set_icon("Exits.ico");
    w.add(ControlKind::String, "?GLO:DSCCPT").at(6, 118, 200, 10).set_picture("@s60").use(dsccpt_);
    AddRunProgress().at(6, 132, 200, 10);
    w.add(ControlKind::String, "?GLO:HRAINI").at(204, 118, 40, 10).set_picture("@t6").use(hraini_);
    w.add(ControlKind::String, "?GLO:HRATTL").at(245, 118, 40, 10).set_picture("@t6.").use(hrattl_);
    w.add(ControlKind::String, "?GLO:HRAFNL").at(286, 118, 40, 10).set_picture("@t6").use(hrafnl_);
    w.add(ControlKind::String, "?GLO:NMBEMP")
        .at(212, 132, 110, 10)
        .set_picture("@s40")
        .use(nmbemp_);
    SecuredControls = {"?Button2", "?Close"};
  }

  // The two tables have different record types; the casts to the common base give the braced list
  // the single element type that the loop needs.
  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&ESSO), static_cast<db::TableAccess*>(&EMP)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // Kept as the digits of the clock value, which the control's time picture shapes. Start and
    // end both begin as the moment the window opened; a finished run replaces the end alone, so
    // the start is not the moment "Aceptar" was pressed.
    hraini_ = std::to_string(rt::clock());
    hrafnl_ = hraini_;
    dsccpt_ = "Ps031d";
    // The first names are passed on to fill the queue; the second are in capitals because they are
    // compared with the upper-cased process.
    Window()["?LIST1"].set_rows(process_variable_rows({"Ps031d", "Ldfnw"}, {"PS031D", "LDFNW"}));
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level Ask() override {
    // Set each time, so a scope left in the global by an earlier use does not carry over. It must
    // precede ShowEmployee, which reads it, and it is the value a disabled list keeps.
    GLO.TIPO_LIQ = kParticular;
    Window()["?GLO:TIPO_LIQ"].enable();
    // A re-settlement is always computed alone.
    if (shared::is_resettlement(LQE)) Window()["?GLO:TIPO_LIQ"].disable();
    nmbemp_ = "Todos";
    ShowEmployee();
    return WindowFrame::Ask();
  }

  // The frame handles the event first; any level but Benign ends it here, before a computation can
  // start.
  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) ShowEmployee();
    if (Is("?BUTTON2")) {
      Update();
      const run::Result r = OLQDEF("", "", 0);
      hrafnl_ = std::to_string(rt::clock());
      RunEnded();
      // The message comes before the close is posted. The window closes with RequestCompleted
      // after all three outcomes, so this message is where the user learns of a refusal or a
      // failure.
      Outcome(r);
      Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

  fw::Level Kill() override {
    nmbemp_.clear();
    Window().display();
    return WindowFrame::Kill();
  }

 private:
  // Called at the start and after each change of the list, so code and name follow the scope:
  // "Particular" in any case passes true, while "Global" and "Clasificado" pass false.
  void ShowEmployee() {
    const shared::ScopeEmployee e =
        shared::scope_employee(rt::upper(GLO.TIPO_LIQ.text()) == "PARTICULAR");
    empleado_ = e.code;
    nombre_ = e.name;
    Window().display();
  }

  // The end of the run as it went: completed, refused or failed.
  static void Outcome(const run::Result& r) {
    // There is no default, so an outcome added to run::Outcome would end the run without a message
    // until it gets a case here.
    switch (r.outcome) {
      case run::Outcome::Completed:
        ui::message("Fin Liquidacion ", "Atencion");
        break;
      case run::Outcome::Refused:
        ui::message("Liquidacion no terminada: " + joined(r.reasons), "Atencion",
                    ui::Icon::Exclamation);
        break;
      case run::Outcome::Failed:
        ui::message("Liquidacion con errores: " + joined(r.reasons), "Atencion", ui::Icon::Hand);
        break;
    }
  }

  std::string empleado_, nombre_;
  std::string dsccpt_, hraini_, hrattl_, hrafnl_, nmbemp_;
};

}  // namespace
}  // namespace computation

// The window object lives for this one call; a later call starts with empty members and shares
// only the globals.
int PS031d() {
  return computation::Ps031d().Run();
}
