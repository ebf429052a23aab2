// KLLD:DEVDEF: the reversal run: the caller's right, the company's turn, the settings, the
// date and start checks, the voucher file and, for the scope "Particular", the reversal of
// the settlement in the LQE buffer in one transaction.
#include "platform/rt/text.h"
#include "reversal/reversal.h"
#include "reversal/run_steps.h"
#include "shared/module_globals.h"
#include "suite/siblings/security.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// The parameter rows and, for an integrated reversal, the bank parameters and the voucher
// type; false when the run must end.
bool start_checks(Run& r) {
  db::Table<PSSRecord> pss;
  if (!r.sql(pss, "SELECT * FROM PSS")) return false;
  r.pss_found = pss.next();
  if (!r.pss_found) {
    r.refuse("Diligencie parametros de Seguridad Social",
             " DILIGENCIE PARAMETROS DE SEGURIDAD SOCIAL ", "REVISE");
    return false;
  }
  if (!r.sql(PMP, " SELECT * FROM PMP ")) return false;
  r.pmp_found = PMP.next();
  if (!r.pmp_found) PMP.clear();
  if (!r.settings.integrated()) return true;

  const std::string vbc = "SELECT * FROM VBC";
  if (!r.sql(VBC, vbc)) return false;
  bool found = false;
  while (!found && VBC.next()) found = !VBC.MONEDAP.empty();
  if (VBC.MONEDAP.empty()) VBC.MONEDAP = "COP";
  if (!found) {
    r.line("Diligencie parametros de BANCOS VBC:MONEDAP " + VBC.MONEDAP.text() +
           " ENCONTRADO# 0 se ASUME COP");
    r.box("DILIGENCIE PARAMETROS DE BANCOS ", "REVISE");
  }
  CBT.clear();
  CBT.COMPANIA = rt::trim(GLO.CIAUSR.text());
  CBT.COMPROBANTE = rt::trim(r.voucher_type);
  if (!CBT.get(CBT.CBTLLAVE)) {
    const std::string type = rt::trim(r.voucher_type);
    r.refuse(" COMPROBANTE " + type + " NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES ",
             "COMPROBANTE " + type + " NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES",
             "REVISE");
    return false;
  }
  return true;
}

void scope_refused(Run& r, const std::string& box, const std::string& web_line) {
  r.ctx().notify({box, "Atencion"}, web_line);
  r.ctx().refuse(box);
  r.finish();
}

}  // namespace

bool run_reversal(shared::Run& module, rt::Date fecha) {
  run::Context& ctx = module.ctx();
  if (!O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), kProcess).allowed) {
    const std::string m =
        "El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " + kProcess;
    ctx.notify({m, "Atencion"}, m);
    ctx.refuse(m);
    return false;
  }
  // One long run of the company at a time: the settlement and its employee belong to it.
  if (!module.take_turn(GLO.COMPANIA.text())) return false;

  shared::VoucherFile det;
  std::unique_ptr<UndoSteps> steps = make_steps();
  Run r(module, det, *steps);
  r.date = fecha;
  read_settings(r);
  r.join = rt::trim(GLO.DRIVERPEGAR.text());
  r.traced([&] {
    return " -----------INICIA Klld:DevDef-------------------------- Glo:DriverPegar " +
           rt::trim(GLO.DRIVERPEGAR.text()) + " P " + r.join;
  });
  if (fecha <= 0) {
    const std::string m =
        "NO ES POSIBLE LA DEVOLUCIÓN DE LA LIQUIDACION DEFINITIVA NO HAY FECHA DEFINIDA";
    r.box(m, "REVISE");
    r.line(m + " - REVISE");
    ctx.refuse(m);
    return false;
  }
  r.stop = false;
  read_date_settings(r);
  if (!start_checks(r)) {
    r.stop_step();
    return false;
  }
  if (!det.recreate(ctx, r.settings.RUTA)) {
    ctx.refuse(det.error());
    r.stop_step();
    return false;
  }
  module.glo.OUPUT = det.file();
  if (!steps->start(r)) {
    if (ctx.result().ok()) ctx.fail("La devolucion no pudo iniciar");
    r.stop_step();
    return false;
  }

  const std::string scope = rt::upper(rt::trim(module.glo.TIPO_LIQ.text()));
  if (scope == "PARTICULAR") {
    if (!reverse_settlement(r)) return false;
    r.finish();
    return true;
  }
  if (scope == "CLASIFICADO")
    scope_refused(r, "No es posible hacer una devolución Clasificada",
                  "No es posible hacer una devolución clasificada - Atencion");
  else
    scope_refused(r, "No es posible hacer una devolución Global",
                  "No es posible hacer una devolución Global - Atencion");
  return false;
}

}  // namespace reversal
