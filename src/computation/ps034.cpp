// ps034, "Imprimir Formato de Liquidacion": the user chooses the scope of the printing of the
// settlement format and starts it.
#include "computation/format_printing.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/proc/components.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

using ui::ControlKind;

constexpr const char* kParticular = "Particular";

// Prepare opens the tables, reads the classification setting and presets the scope; TakeAccepted
// then refreshes the employee or prints. The choice is kept in the global GLO.TIPO_LIQ, to which
// the list is bound, while the employee, the name and the setting are members bound to display
// fields.
class Ps034 : public frame::WindowFrame {
 public:
  Ps034() : WindowFrame("ps034", "KLLD023", "Imprimir Formato de Liquidacion") {
    ui::Window& w = Window();
    w.at({}, {}, 300, 110);
    w.add(ControlKind::Prompt, "?PROMPT1", "Tipo de Impresión :").at(10, 12, 70, 10);
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .at(84, 10, 80, 12)
        .set_entries(
            {{kParticular, kParticular}, {"Global", "Global"}, {"Clasificado", "Clasificado"}})
        .set_tip("Tipo de Liquidacion")
        .use(suite::bind(GLO.TIPO_LIQ));
    w.add(ControlKind::String, "?LOC:NOMBRE")
        .at(96, 32, 190, 10)
        .set_picture("@s35")
        .set_font_colour(0x00008000)
        .use(nombre_);
    w.add(ControlKind::String, "?LOC:EMPLEADO")
        .at(10, 32, 80, 10)
        .set_picture("@s20")
        .set_font_colour(0x00008000)
        .use(empleado_);
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").at(180, 88, 52, 14).set_icon("Aceptar.ICO");
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(236, 88, 52, 14).set_icon("Exits.ico");
    AddRunProgress().at(10, 50, 276, 8);
    w.add(ControlKind::String, "?STRING1", "Klld:ClasificaRPTLqe").at(10, 66, 80, 10);
    w.add(ControlKind::String, "?LOC:CLASIFICALQE")
        .at(96, 66, 10, 10)
        .set_picture("@s1")
        .use(clasifica_);
    SecuredControls = {"?Button2", "?Close"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&EMP), static_cast<db::TableAccess*>(&VLD)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  // A level other than Benign from Open is returned at once, so neither the setting nor the
  // employee is read after a failed opening.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // Cut to one character to fit the "@s1" field. The class only displays this value; no choice
    // in it depends on the setting.
    clasifica_ =
        rt::cut(LEERVSV("Klld:ClasificaRPTLqe", 0, "Clasificar Dlls de Liquidaciones Definitivas",
                        "Alfanumerica", "N"),
                1);
    // Must come before ShowEmployee, which reads it; the other way round, the window would open
    // with the employee text of a scope left by an earlier use.
    GLO.TIPO_LIQ = kParticular;
    ShowEmployee();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) ShowEmployee();
    if (Is("?BUTTON2")) {
      Update();
      // Takes no argument and hands back no result that is used here, so the window closes in the
      // same way however the printing went.
      OFORMATO();
      RunEnded();
      Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

 private:
  // Passes false for any other text, so the entry of the list and this comparison share one
  // constant and must stay the same.
  void ShowEmployee() {
    // "Particular" exactly, as the list writes it.
    const shared::ScopeEmployee e = shared::scope_employee(GLO.TIPO_LIQ.text() == kParticular);
    empleado_ = e.code;
    nombre_ = e.name;
    Window().display();
  }

  std::string empleado_, nombre_, clasifica_;
};

}  // namespace

// None of the three functions takes arguments, so the lambdas drop the request text. The format is
// registered under the same name constant as in the table of print_formats.cpp, so both ways lead
// to print_settlement_format.
void register_format_printing() {
  proc::register_procedure("ps034", [](const std::string&) { ps034(); });
  proc::register_procedure("OFORMATO", [](const std::string&) { OFORMATO(); });
  proc::register_component(kPrintFormatKind, kSettlementFormat,
                           [](const std::string&) { print_settlement_format(); });
}

}  // namespace computation

int ps034() {
  return computation::Ps034().Run();
}
