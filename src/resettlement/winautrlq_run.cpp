// Klld:WinAutRlq's run: the settlement is read again by its number, so that only a stored
// header that is still open is authorised; the employee, the payment form and the minimum
// salary of the retirement year are checked, and the state write is checked too.
#include <string>

#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "resettlement/winautrlq.h"
#include "shared/codes.h"
#include "shared/header_scope.h"
#include "shared/lqe.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables.h"

namespace resettlement {
namespace {

constexpr const char* kFailed = " FINALIZA PROCESO CON ERROR  ";

std::string up(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// Why the stored header may not be authorised here; blank when it may.
std::string state_refusal() {
  const std::string employee = LQE.EMPLEADO.text();
  const std::string state = up(LQE.ESTADO.text());
  if (state == shared::kStatePayroll) return "Ya Autorizado empleado " + employee + " Revise";
  if (!LQE.CNSFINANCIERO.empty())
    return "Liquidacion ya contabilizada empleado " + employee + " consecutivo " +
           LQE.CNSFINANCIERO.text() + " Revise";
  if (state == shared::kStateClosed) return "Liquidacion cerrada empleado " + employee + " Revise";
  if (state == shared::kStateDeferred) return "Liquidacion Aplazada empleado " + employee;
  return {};
}

// The checks of the Part's order: employee, payment form, minimum salary (a box only), state.
bool checks_pass(run::Context& ctx) {
  bool failed = false;
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  if (!EMP.get(EMP.EMPLLAVE)) {
    ctx.line("Empleado no ubicado " + LQE.EMPLEADO.text() + " No definido ");
    failed = true;
  }
  FPF.clear();
  FPF.FORMAPAGO = LQE.FORMAPAGO.text();
  if (!FPF.get(FPF.FPFLLAVE)) {
    ctx.line("Forma de pago para empleado " + LQE.EMPLEADO.text() + " No definido, Revise");
    failed = true;
  }
  if (LEERESSO_P(rt::year(LQE.F_RETIRO), "SALARIOS") <= 0)
    ctx.notify({"Tabla ESSO SAL_MIN_LEGA = 0  ", "Atencion", ui::Icon::Hand},
               "Tabla ESSO SAL_MIN_LEGA = 0  ");
  if (failed) return false;
  if (const std::string refusal = state_refusal(); !refusal.empty()) {
    ctx.line(refusal);
    return false;
  }
  return true;
}

bool particular(run::Context& ctx) {
  // The header as stored now: an empty or stale buffer, or one another window changed since,
  // is not authorised on the strength of what the buffer says.
  const LQERecord held = LQE;
  const int32_t cns = held.CNS.value();
  if (!shared::read_header(cns)) {
    LQE = held;
    ctx.line("Liquidacion no ubicada " + std::to_string(cns) + " empleado " + held.EMPLEADO.text());
    ctx.line(kFailed);
    ctx.refuse("Liquidacion no ubicada " + std::to_string(cns));
    return false;
  }
  if (!checks_pass(ctx)) {
    ctx.line(kFailed);
    ctx.refuse("Liquidacion no autorizada empleado " + LQE.EMPLEADO.text());
    return false;
  }
  LQE.ESTADO = shared::kStatePayroll;
  if (!LQE.put()) {
    const std::string why = "No se pudo grabar la autorizacion empleado " + LQE.EMPLEADO.text() +
                            ": " + LQE.error() + " " + LQE.driver_error();
    ctx.line(why);
    ctx.line(kFailed);
    ctx.fail(why);
    return false;
  }
  return true;
}

}  // namespace

bool authorise_one(shared::Run& r) {
  run::Context& ctx = r.ctx();
  GLO.TREG = 0;
  r.log().empty();
  r.log().header(
      {"Para el Proceso KLQD015 - Autorizacion de Liquidaciones Reliquidaciones Definivas " +
           shared::log_date(ctx.today()),
       shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text()),
       "        Tipo de Proceso " + rt::clip(r.glo.TIPO_LIQ.text())});
  r.glo.STRING.clear();
  bool done = false;
  if (up(r.glo.TIPO_LIQ.text()) != "PARTICULAR") {
    constexpr const char* kOnlyParticular = "Solo se autoriza la liquidación Particular";
    ctx.line(kOnlyParticular);
    ctx.refuse(kOnlyParticular);
  } else {
    done = particular(ctx);
  }
  r.log().end();
  GLO.TREG = 0;
  return done;
}

}  // namespace resettlement
