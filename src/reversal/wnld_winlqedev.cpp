// Wnld:WinLQEDev, "Auttorizar Devolución Liquidación": the user confirms the scope and the
// reversal date of the settlement the browse left in the LQE buffer; the run writes its log
// header, reverses the settlement (KLLD:DEVDEF), logs the time it took and shows the log. The
// web process sends the same run as a request of 28 characters and reads the log.
#include <string>

#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/run/request_fields.h"
#include "platform/ui/bind_field.h"
#include "reversal/reversal.h"
#include "reversal/undo_steps.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/calendar.h"
#include "suite/tables.h"

namespace reversal {
namespace {

using ui::ControlKind;

constexpr const char* kWindow = "Wnld:WinLQEDev";
constexpr const char* kParticular = "Particular";

// The social-security parameters the reversal's steps read from the buffer.
void read_pss() {
  if (!PSS.sql("SELECT * FROM PSS") || !PSS.next()) PSS.clear();
}

// Run: the log header, the reversal, the elapsed time; on the desktop the log is emptied
// before and shown after.
void run(shared::Run& m, rt::Date fecha) {
  run::Context& ctx = m.ctx();
  GLO.TREG = 0;
  const rt::Time start = ctx.clock();
  if (m.desktop()) m.log().empty();
  m.log().header({"Para el Proceso Wnld:WinLQEDev - Devolucion de Liquidaciones Definivas " +
                      shared::log_date(ctx.today()),
                  shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text()),
                  "        Tipo de Proceso " + rt::trim(m.glo.TIPO_LIQ.text()) + " " +
                      rt::trim(ZEF.PROCESO_WEB.text())});
  run_reversal(m, fecha);
  const rt::Time end = ctx.clock();
  ctx.line(" LOC:HORAFIN " + rt::format(end, "@t3.") + " LOC:HORAINI " + rt::format(start, "@t3.") +
           " DIFERENCIA " + std::to_string(end - start));
  m.log().end();
  GLO.TREG = 0;
}

class WinLqeDev : public frame::WindowFrame {
 public:
  WinLqeDev() : WindowFrame(kWindow, "KLLD066", "Auttorizar Devolución Liquidación") {
    ui::Window& w = Window();
    w.at({}, {}, 250, 110);
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .at(84, 8, 80, 12)
        .set_entries({{kParticular, kParticular}, {"Clasificado", "Clasificado"}})
        .set_tip("Tipo de Liquidacion")
        .use(suite::bind(GLO.TIPO_LIQ));
    w.add(ControlKind::Prompt, "?FECHA:PROMPT", "Fecha :").at(8, 28, 60, 10);
    w.add(ControlKind::Entry, "?GLO:FECHA").at(84, 26, 60, 12).set_picture("@d6.").use(fecha_);
    w.add(ControlKind::Button, "?BUTTON3", "C").at(148, 26, 14, 12);
    w.add(ControlKind::String, "?GLO:NOMBREV").at(8, 46, 160, 10).set_picture("@s35").use(nombre_);
    w.add(ControlKind::String, "?GLO:EMPLEADOV")
        .at(172, 46, 70, 10)
        .set_picture("@s12")
        .use(empleado_);
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").at(140, 86, 48, 14).set_icon("Aceptar.ICO");
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(194, 86, 48, 14).set_icon("Exits.ico");
    AddRunProgress().at(8, 66, 234, 10);
    w.add(ControlKind::Prompt, "?TIPO:PROMPT", "Tipo de Devolución :").at(8, 10, 74, 10);
    SecuredControls = {"?GLO:FECHA", "?Button3", "?Button2", "?Close"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&FPF), static_cast<db::TableAccess*>(&PSS)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    return Open();
  }

  fw::Level Ask() override {
    GLO.TIPO_LIQ = kParticular;
    ShowEmployee();
    FPF.clear();
    FPF.FORMAPAGO = LQE.FORMAPAGO.text();
    FPF.get_or_clear(FPF.FPFLLAVE);
    read_pss();
    fecha_ = rt::today();
    Window().display();
    return WindowFrame::Ask();
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) ShowEmployee();
    if (Is("?BUTTON3")) {
      Update();
      fecha_ = O_CALENDAR(fecha_);
      Window().display();
    }
    if (Is("?BUTTON2")) {
      Update();
      {
        shared::Run m(kProcess, run::Mode::Desktop);
        run(m, fecha_);
      }
      RunEnded();
      Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

  // The window calls no update procedure of its own: only a view without rights.
  int Run(int number, int request) override {
    return WindowFrame::Run(number, Rights.sum() ? request : fw::ViewRecord);
  }
  using WindowFrame::Run;

 private:
  // "Todos" unless the scope is exactly "Particular".
  void ShowEmployee() {
    const shared::ScopeEmployee e = shared::scope_employee(GLO.TIPO_LIQ.text() == kParticular);
    empleado_ = rt::cut(e.code, 12);
    nombre_ = rt::cut(e.name, 35);
    Window().display();
  }

  rt::Date fecha_ = 0;
  std::string empleado_, nombre_;
};

// CONTINUAR_POR_WEB: the request names the scope, the reversal date (a day number) and the
// settlement.
void web(const std::string& request) {
  static const run::Field kFields[] = {
      {"IN:TIPO_LIQ", 1, 12, run::Field::Text, {"Particular", "Clasificado", "Global"}},
      {"IN:FECHA", 13, 8, run::Field::Day},
      {"IN:CNSLQE", 21, 8, run::Field::Number}};
  shared::Run m(kProcess, run::Mode::Web);
  run::Context& ctx = m.ctx();
  const auto refuse = [&](const std::string& text) {
    ctx.line(text);
    ctx.refuse(text);
  };
  if (!frame::verify_procedure(kWindow))
    return refuse("El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " + kWindow);
  read_pss();
  const run::Request in(request, kFields);
  if (!in.ok()) return refuse("Solicitud de Wnld:WinLQEDev rechazada: " + in.error());
  m.glo.TIPO_LIQ = rt::trim(in.text("IN:TIPO_LIQ"));
  const int64_t cns = in.number("IN:CNSLQE");
  ctx.line(" INICIA CONTINUAR_POR_WEB GLO:TIPO_LIQ " + m.glo.TIPO_LIQ.text() + " loc:CNSlqe " +
           std::to_string(cns));
  if (rt::upper(m.glo.TIPO_LIQ.text()) == "PARTICULAR") {
    LQE.clear();
    LQE.CNS = static_cast<int32_t>(cns);
    if (!LQE.get(LQE.LQELLAVE0))
      return refuse(
          "Empleado NO ENCONTRADO en la Devolucion de liquidacion definitiva REVISE in:cnsLQE " +
          in.text("IN:CNSLQE"));
  }
  run(m, static_cast<rt::Date>(in.number("IN:FECHA")));
}

}  // namespace
}  // namespace reversal

void Wnld_WinLQEDev(const std::string& request) {
  if (shared::run_mode() == run::Mode::Web) return reversal::web(request);
  reversal::WinLqeDev().Run();
}
