// KLLD:WINgenNVNLQE: the payroll and open period whose novelties the distribution takes. The
// entries edit the period globals in place; "Grabar" opens the novelties browse on them.
#include <string>

#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using ui::ControlKind;

// The number under which the period list is registered in the constructor and called through Run.
constexpr int kPeriods = 1;

// Grabar is offered only while the globals name an existing payroll and an open period. Each
// change of type, year or period passes through check_period, and Save checks once more before the
// browse opens.
class WinGenNvnLqe : public frame::WindowFrame {
 public:
  WinGenNvnLqe()
      : WindowFrame("KLLD:WINgenNVNLQE", "KLLD029", "Grabacion de Novedades Para Distrubucion") {
    // The payroll's type and class, and the period's year, month and number, each on one
    // line: the window places its controls.
    ui::Window& w = Window();
    w.at({}, {}, 220, 126);
    w.add(ControlKind::String, "?STRING1", "Para el empleado :").at(8, 8, 66, 10);
    w.add(ControlKind::String, "?EMP:EMPLEADO")
        .at(76, 8, 80, 10)
        .set_picture("@s20")
        .use(ui::bind(EMP.EMPLEADO));
    w.add(ControlKind::String, "?EMP:APELLIDO")
        .at(8, 20, 100, 10)
        .set_picture("@s25")
        .use(ui::bind(EMP.APELLIDO));
    w.add(ControlKind::String, "?EMP:NOMBRE")
        .at(112, 20, 100, 10)
        .set_picture("@s25")
        .use(ui::bind(EMP.NOMBRE));
    w.add(ControlKind::Sheet, "?CurrentTab").at(8, 34, 204, 66);
    w.add(ControlKind::Tab, "?Tab:1", "General").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?GLO:ENVIO:PROMPT", "Envio :")
        .set_parent("?Tab:1")
        .at(16, 54, 40, 10);
    w.add(ControlKind::String, "?GLO:ENVIO")
        .set_parent("?Tab:1")
        .at(60, 54, 20, 10)
        .set_picture("@s2")
        .use(suite::bind(GLO.ENVIO));
    w.add(ControlKind::Prompt, "?GLO:TIPO_NOM:PROMPT", "Nómina :")
        .set_parent("?Tab:1")
        .at(16, 68, 40, 10);
    // Bound straight to the global: a typed value is already in force before Grabar, and Salir
    // does not restore the earlier one.
    w.add(ControlKind::Entry, "?GLO:TIPO_NOM")
        .set_parent("?Tab:1")
        .at(60, 66, 20, 12)
        .set_picture("@s2")
        .set_tip("Tipo de Nómina")
        .use(suite::bind(GLO.TIPO_NOM));
    w.add(ControlKind::Entry, "?GLO:CLASE_NOM")
        .set_parent("?Tab:1")
        .at(84, 66, 20, 12)
        .set_picture("@s2")
        .set_tip("Clase de Nómina")
        .set_read_only(true)
        .use(suite::bind(GLO.CLASE_NOM));
    w.add(ControlKind::Prompt, "?GLO:ANO:PROMPT", "Período :")
        .set_parent("?Tab:1")
        .at(16, 82, 40, 10);
    w.add(ControlKind::Entry, "?GLO:ANO")
        .set_parent("?Tab:1")
        .at(60, 80, 28, 12)
        .set_picture("@s4")
        .set_msg("Año de Proceso")
        .use(suite::bind(GLO.ANO));
    // Read-only, like the period number: both are filled from the CPR record in
    // take_period_from_buffer, so that they match a period that exists.
    w.add(ControlKind::Entry, "?GLO:MES")
        .set_parent("?Tab:1")
        .at(92, 80, 20, 12)
        .set_picture("@s2")
        .set_msg("Mes de Proceso")
        .set_read_only(true)
        .use(suite::bind(GLO.MES));
    w.add(ControlKind::Entry, "?GLO:PRD")
        .set_parent("?Tab:1")
        .at(116, 80, 20, 12)
        .set_picture("@s2")
        .set_msg("Periodo de Proceso")
        .set_read_only(true)
        .use(suite::bind(GLO.PRD));
    w.add(ControlKind::Button, "?CallLookup:2", "...").set_parent("?Tab:1").at(140, 80, 14, 12);
    w.add(ControlKind::Button, "?Button7", "Grabar").at(68, 106, 45, 14);
    w.add(ControlKind::Button, "?Help", "Ayuda").at(117, 106, 45, 14);
    w.add(ControlKind::Button, "?Close", "Salir").at(166, 106, 45, 14);
    SecuredControls = {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?GLO:ANO", "?GLO:MES", "?GLO:PRD",
                       "?CallLookup:2", "?Button7",       "?Help",    "?Close"};
    // Ties the number to NOM:SLCCPR, the list that year_typed and LookUp open to select a period.
    SetProcedure(kPeriods, std::string("NOM:SLCCPR"));
  }

  fw::Level OpenFiles() override {
    // The casts give the list one pointer type, since the three tables are of different classes.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&NOM), static_cast<db::TableAccess*>(&CPR),
          static_cast<db::TableAccess*>(&NVN)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  // The check comes after Open because it reads NOM and CPR and works on the window's button. A
  // window that did not open passes its level on unchecked.
  fw::Level Prepare() override {
    CancelControl = "?Close";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    check_period();
    return fw::Level::Benign;
  }

  // Grabar and the help are handled here without the base class. For the other controls the base
  // goes first, and a level other than Benign from it ends the handling before the period is
  // checked.
  fw::Level TakeAccepted() override {
    if (Is("?Button7")) return Save();
    if (Is("?Help")) {
      ShowHelp();
      return fw::Level::Benign;
    }
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_NOM")) check_period();
    if (Is("?GLO:ANO")) year_typed();
    if (Is("?CallLookup:2")) LookUp();
    return fw::Level::Benign;
  }

 private:
  // The payroll and the period exist and the period is open (a closed one is
  // cleared from the window).
  bool period_found() {
    // Both lookups run even when the first fails, so NOM and CPR each end up holding the record
    // found or cleared, not a half-filled key.
    bool ok = true;
    NOM.clear();
    NOM.TIPO_NOM = GLO.TIPO_NOM.text();
    NOM.CLASE_NOM = GLO.CLASE_NOM.text();
    if (!NOM.get(NOM.NOMLLAVE)) {
      NOM.clear();
      ok = false;
    }
    prime_cpr();
    CPR.ANO = GLO.ANO.text();
    if (!CPR.get(CPR.CPRLLAVE)) {
      CPR.clear();
      ok = false;
    }
    // A filled ESTADO means closed. Year, month and number are then emptied in the globals, while
    // type and class stay. After a failed lookup CPR is clear, so this test does not apply and a
    // year that was not found stays visible.
    if (!CPR.ESTADO.empty()) {
      GLO.ANO.clear();
      GLO.MES.clear();
      GLO.PRD.clear();
      ok = false;
    }
    return ok;
  }

  void check_period() {
    // Hidden first, so each path that does not confirm the period leaves Grabar out of reach.
    ui::Control& save = Window()["?Button7"];
    save.hide();
    const bool complete = !GLO.TIPO_NOM.empty() && !GLO.CLASE_NOM.empty() && !GLO.ANO.empty() &&
                          !GLO.MES.empty() && !GLO.PRD.empty();
    // period_found stands first so that it runs even with an incomplete entry: it also refreshes
    // the buffers and empties a closed period. The display afterwards shows what it changed.
    if (period_found() && complete) save.unhide();
    Window().display();
  }

  // Prepares the key without its year, which the callers add. The buffer is cleared first, so
  // nothing of the previous period remains in it.
  void prime_cpr() {
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.text();
    CPR.CLASE_NOM = GLO.CLASE_NOM.text();
    CPR.MES = GLO.MES.text();
    CPR.PERIODO = GLO.PRD.text();
  }

  // CPR must hold the chosen period here. Month and number are copied before the check, which
  // builds its key from the globals.
  void take_period_from_buffer() {
    Reset(true);
    GLO.MES = CPR.MES.text();
    GLO.PRD = CPR.PERIODO.text();
    check_period();
  }

  // A year that exists with the current month and number is accepted without a list. For "2024",
  // "03" and "01" the lookup uses exactly these; if it fails, the period list opens. With an empty
  // year the month and number just primed are copied back unchanged, and the check hides Grabar.
  void year_typed() {
    prime_cpr();
    if (!GLO.ANO.empty()) {
      CPR.ANO = GLO.ANO.text();
      if (!CPR.get(CPR.CPRLLAVE)) {
        if (Run(kPeriods, fw::SelectRecord) != fw::RequestCompleted) {
          // Without a selection the focus returns to the year, and month and number stay as they
          // were.
          Window().select("?GLO:ANO");
          return;
        }
        // The selected record may belong to another year than the one typed, so the global follows
        // the record.
        GLO.ANO = CPR.ANO.text();
      }
    }
    take_period_from_buffer();
  }

  // Unlike year_typed this opens the list at once, even when the current period exists, so that
  // another can be chosen.
  void LookUp() {
    Update();
    prime_cpr();
    CPR.ANO = GLO.ANO.text();
    if (Run(kPeriods, fw::SelectRecord) == fw::RequestCompleted) GLO.ANO = CPR.ANO.text();
    take_period_from_buffer();
  }

  fw::Level Save() {
    // Checked again because the period may have been closed since the button was shown. On failure
    // the window stays open with the focus on the payroll type.
    if (!period_found()) {
      Window().display();
      ui::message("Seleccione Nomina / Periodo ", "Revise", ui::Icon::Exclamation, ui::Ok);
      Window().select("?GLO:TIPO_NOM");
      return fw::Level::Notify;
    }
    // Without the novelties browse nothing was chosen: the distribution must not go on.
    if (!proc::call("WNNV:BRWNVN")) {
      ui::message("El procedimiento WNNV:BRWNVN no está disponible en esta instalación", "Atencion",
                  ui::Icon::Exclamation);
      Response = fw::RequestCancelled;
    } else {
      Response = fw::RequestCompleted;
    }
    // The window closes in both cases; only Response tells them apart.
    Post(ui::EventKind::CloseWindow);
    return fw::Level::Benign;
  }
};

}  // namespace
}  // namespace register_

// The window object lives just for this call; what remains of the choice is in the globals.
int KLLD_WINgenNVNLQE() {
  return register_::WinGenNvnLqe().Run();
}
