// Klld:WinAutRlq, "Autorizar ReLiquidación": the window over the settlement the host left in
// the thread's LQE buffer, with the scope, the employee in green and the debug variable; its
// "Aceptar" runs the authorisation of that one settlement and closes.
#include <cstdint>
#include <string>

#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "resettlement/resettlement.h"
#include "resettlement/winautrlq.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace resettlement {
namespace {

using ui::ControlKind;

constexpr const char* kProcedure = "Klld:WinAutRlq";
// Serves as both the list entry and the stored value. authorise_one compares the scope in upper
// case with "PARTICULAR", so changing this text alone would make it refuse every run.
constexpr const char* kParticular = "Particular";
constexpr ui::Colour kGreen = 0x008000;

// The constructor lays out two tabs bound to GLO and debug_, Prepare fills them, and TakeAccepted
// reacts to the scope list and to "Aceptar". The checks and the state write are left to
// authorise_one, which works on the same thread's LQE buffer.
class WinAutRlq : public frame::WindowFrame {
 public:
  WinAutRlq() : WindowFrame(kProcedure, "KLLD076", "Autorizar ReLiquidación") {
    ui::Window& w = Window();
    w.at({}, {}, 300, 120);
    w.add(ControlKind::Sheet, "?SHEET1").at(4, 4, 292, 90);
    w.add(ControlKind::Tab, "?TAB1", "Proceso").set_parent("?SHEET1");
    w.add(ControlKind::Prompt, "?GLO:TIPO_LIQ:PROMPT", "Tipo de Autorizacion :")
        .set_parent("?TAB1")
        .at(12, 28, 80, 10);
    // All three scopes can be picked, but authorise_one accepts just the first; the other two end
    // in a refusal.
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .set_parent("?TAB1")
        .at(96, 26, 80, 12)
        .set_entries(
            {{kParticular, kParticular}, {"Global", "Global"}, {"Clasificado", "Clasificado"}})
        .set_tip("Tipo de Liquidacion")
        .use(suite::bind(GLO.TIPO_LIQ));
    w.add(ControlKind::String, "?GLO:EMPLEADOV")
        .set_parent("?TAB1")
        .at(12, 50, 60, 10)
        .set_picture("@s12")
        .set_font_colour(kGreen)
        .use(suite::bind(GLO.EMPLEADOV));
    w.add(ControlKind::String, "?GLO:NOMBREV")
        .set_parent("?TAB1")
        .at(76, 50, 200, 10)
        .set_picture("@s35")
        .set_font_colour(kGreen)
        .use(suite::bind(GLO.NOMBREV));
    w.add(ControlKind::Tab, "?TAB2", "Variables").set_parent("?SHEET1");
    w.add(ControlKind::String, "?STRING1",
          "Visualiza Autorizacion de Reliquidaciones ===> Lqe:DebugAutRlq")
        .set_parent("?TAB2")
        .at(12, 28, 220, 10);
    w.add(ControlKind::String, "?LOC:DEBUG")
        .set_parent("?TAB2")
        .at(236, 28, 20, 10)
        .set_picture("@n3")
        .use(debug_);
    w.add(ControlKind::Button, "?Button2", "Aceptar").at(192, 100, 48, 14);
    w.add(ControlKind::Button, "?Close", "Salir").at(244, 100, 48, 14);
    AddRunProgress().at(6, 102, 180, 10);
    SecuredControls = {"?Button2", "?Close"};
  }

  fw::Level OpenFiles() override {
    // The casts give the braced list one element type, which the loop needs because the tables
    // have different types.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&FPF), static_cast<db::TableAccess*>(&PSS)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?Close";
    // The social-security parameters stay in the thread's buffer for whoever reads them.
    if (!PSS.sql("SELECT * FROM PSS"))
      ui::stop(PSS.error() + " PSS " + PSS.driver_error());
    else if (!PSS.next())
      PSS.clear();
    debug_ = rt::to_number(LEERVSV("Lqe:DebugAutRlq", 0,
                                   "Visualiza proceso de Autorizacion de Reliquidaciones",
                                   "Numerica", "0"));
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // Set on each opening, so a scope left in GLO by an earlier window does not carry over.
    GLO.TIPO_LIQ = kParticular;
    ShowEmployee();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // The base class handles the event first, and any level other than Benign ends the handling
    // before the scope or the button is looked at.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) {
      if (GLO.TIPO_LIQ.text() == kParticular) ShowEmployee();
      Window().display();
    }
    if (Is("?Button2")) {
      Update();
      // Declared outside the block because the Run is destroyed at the closing brace, before
      // RunEnded is called, while the result is still needed afterwards.
      bool done = false;
      {
        shared::Run r(kProcedure, run::Mode::Desktop);
        done = authorise_one(r);
      }
      RunEnded();
      // The window closes either way; a refused or failed run just leaves Response as it was,
      // which is how the host tells the two apart.
      if (done) Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

 private:
  void ShowEmployee() {
    const shared::ScopeEmployee e = shared::scope_employee(true);
    // The code is cut to 12 characters, the width of the "@s12" picture that shows it.
    GLO.EMPLEADOV = rt::cut(e.code, 12);
    GLO.NOMBREV = e.name;
    Window().display();
  }

  double debug_ = 0;  // LOC:DEBUG, shown only
};

}  // namespace
}  // namespace resettlement

int Klld_WinAutRlq() {
  // The window is a temporary that lives until Run returns, and the host gets Run's result
  // unchanged.
  return resettlement::WinAutRlq().Run();
}
