// KLLD:CONTABILIZALQE: the posting run: its context and turn, settings, parameter checks,
// voucher type, voucher file, the walk of the scope and, per settlement, its posting in its
// own transaction.
#include <algorithm>

#include "platform/rt/text.h"
#include "posting/run_steps.h"
#include "shared/header_scope.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/numbering.h"
#include "suite/siblings/security.h"
#include "suite/tables.h"

namespace posting {

namespace {

// Parameter checks; false when the run must end.
bool parameter_checks(Run& r) {
  db::Table<PSSRecord> pss;
  if (!r.sql(pss, "SELECT * FROM PSS") || !pss.next()) {
    r.refuse("Diligencie parametros de Seguridad Social",
             " DILIGENCIE PARAMETROS DE SEGURIDAD SOCIAL ", "REVISE");
    r.end_refused("Diligencie parametros de Seguridad Social");
    procedure_return(r);
    return false;
  }
  if (!r.sql(PMP, " SELECT * FROM PMP ")) return false;
  const bool pmp = PMP.next();
  if (!pmp) PMP.clear();
  r.traced([&] {
    return "-------------PMP " + std::string(pmp ? "1" : "0") + " DEL_PREST " +
           PMP.DEL_PREST.text() + " GEN_AUX " + PMP.GEN_AUX.text();
  });
  if (!r.sql(PCE, "SELECT * FROM PCE")) return false;
  if (!PCE.next()) PCE.clear();

  const std::string vbc_sql = "SELECT * FROM VBC";
  r.traced([&] { return " VER_VBC FILTRADO VBC " + vbc_sql; });
  if (!r.sql(VBC, vbc_sql)) return false;
  bool found = false;
  while (VBC.next()) {
    if (!VBC.MONEDAP.empty()) {
      found = true;
      break;
    }
  }
  r.traced([&] {
    return " ENCONTRADO# " + std::string(found ? "1" : "0") + " VBC:MONEDAP " + VBC.MONEDAP.text();
  });
  if (VBC.MONEDAP.empty()) VBC.MONEDAP = "COP";
  if (!found) {
    r.line("Diligencie parametros de BANCOS VBC:MONEDAP " + VBC.MONEDAP.text() +
           " ENCONTRADO# 0 se ASUME COP");
    r.box("DILIGENCIE PARAMETROS DE BANCOS ", "REVISE");
  }

  r.QCE.clear();
  const std::pair<const db::TextField*, char> pairs[] = {
      {&PCE.CPTO_CES1, 'C'}, {&PCE.CPTO_INT1, 'I'}, {&PCE.CPTO_CES2, 'C'}, {&PCE.CPTO_INT2, 'I'},
      {&PCE.CPTO_CES3, 'C'}, {&PCE.CPTO_INT3, 'I'}, {&PCE.CPTO_CES4, 'C'}, {&PCE.CPTO_INT4, 'I'}};
  for (const auto& [field, type] : pairs) {
    const std::string code = field->text();
    if (code.empty()) continue;
    auto at =
        std::lower_bound(r.QCE.begin(), r.QCE.end(), code,
                         [](const QceEntry& e, const std::string& c) { return e.CONCEPTO < c; });
    if (at != r.QCE.end() && at->CONCEPTO == code) continue;
    r.QCE.insert(at, QceEntry{code, type});
  }
  if (r.QCE.empty()) r.line("Ccesa - Conceptos de Cesantias no definidos Revise PCE");
  return true;
}

// The headers of a Global run into LQLQE, with the company and self-service restrictions
// of the settlement lists.
bool select_global(Run& r) {
  r.list.clear();
  std::string statement = r.deferred ? "Select * FROM LQE  WHERE  LQE.ESTADO = " + FNSQLFMT("X")
                                     : " SELECT * FROM LQE WHERE  LQE.ESTADO = " + FNSQLFMT(" ");
  if (shared::company_restricted())
    statement += " AND " + shared::company_condition("LQE.EMPLEADO");
  if (const std::string self = shared::self_service_condition("LQE"); !self.empty())
    statement += " AND " + self;
  statement += " ORDER BY LQE.CNS";
  r.traced([&] { return " POR GLOBAL FILTRADO " + statement; });
  db::Table<LQERecord> walk;
  if (!r.sql(walk, statement)) return false;
  while (walk.next()) {
    r.traced([&] {
      return " ---------POR GLOBAL INICIA EMPLEADO " + walk.EMPLEADO.text() + " GLO:APLAZA " +
             (r.deferred ? "1" : "0") + " LQE:ESTADO " + walk.ESTADO.text() + "--------------";
    });
    if (!r.deferred && !walk.ESTADO.empty()) continue;
    r.list.push_back(LqlqeEntry{rt::cut(rt::clip(walk.EMPLEADO.text()), 20), walk.F_RETIRO.value(),
                                walk.CNS.value()});
  }
  return walk.error_code() == db::kOk || walk.error_code() == db::kNoRecord ||
         r.failed_call(walk, statement);
}

// Posts each entry of LQLQE in its order, until one fails.
bool walk_list(Run& r) {
  r.traced([&] { return " POR CLASIFICADO RECORDS(lQLQE) " + std::to_string(r.list.size()); });
  if (r.list.empty()) {
    if (r.web())
      r.line("No HAY EMPLEADOS PARA ESA Clasificacion Atencion");
    else
      r.box("No HAY EMPLEADOS PARA ESA Clasificacion", "Atencion");
    // Nothing to post is no posting: the caller must not take it for one.
    r.end_refused("No HAY EMPLEADOS PARA ESA Clasificacion");
    return false;
  }
  const std::vector<LqlqeEntry> entries = r.list;
  for (const LqlqeEntry& e : entries) {
    LQE.clear();
    LQE.CNS = e.CNS;
    if (!LQE.get(LQE.LQELLAVE0)) continue;
    r.traced([&] {
      return " ---------POR CLASIFICADO INICIA EMPLEADO " + LQE.EMPLEADO.text() + " GLO:APLAZA " +
             (r.deferred ? "1" : "0") + " LQE:ESTADO " + LQE.ESTADO.text() + "--------------";
    });
    if (!post_settlement(r)) return false;
  }
  return true;
}

}  // namespace

void procedure_return(Run& r) {
  r.traced([&] {
    return " Inicio ProcedureRETURN loc:borraAcuRollback " +
           std::string(r.settings.borraAcuRollback ? "S" : "N") + " DevCnsdeFin# " +
           std::string(r.payment_failed ? "1" : "0");
  });
  r.line(" FINALIZA con fallo PROCESO PROCEDURE RETURN ");
  r.traced([&] {
    return " SE SALE POR ERROR EMPLEADO " + LQE.EMPLEADO.text() + " LQE:F_RETIRO " +
           log_date(LQE.F_RETIRO);
  });
  r.stop = true;
  GLO.TREG = 0;
  r.det().flush();
}

namespace {

bool walk_run(Run& r) {
  shared::VoucherFile& det = r.det();
  Steps& steps = r.steps();
  r.scope = rt::upper(rt::trim(r.input.scope));
  // A blank scope would post every pending settlement of the company: only a named one runs.
  if (r.scope != "PARTICULAR" && r.scope != "CLASIFICADO" && r.scope != "GLOBAL") {
    const std::string m = "Tipo de liquidacion '" + rt::trim(r.input.scope) +
                          "' no valido para contabilizar: debe ser Particular, Global o "
                          "Clasificado";
    r.refuse(m, m, "Atencion");
    r.end_refused(m);
    return false;
  }
  r.deferred = r.input.deferred;
  if (VSY.CPTO_PARM.empty() && r.sql(VSY, "SELECT * FROM VSY") && !VSY.next()) VSY.clear();

  read_settings(r);
  r.ctx().trace = r.settings.debug;
  r.traced("--------------- INICIA PROCESO KLLD:cONTABILIZALQE ---------");
  r.traced([&] {
    return "parametros inciales Lqe:AplicaRet " + r.settings.AplicaRet + " VSY:CPTO_PARM " +
           VSY.CPTO_PARM.text() + " loc:borraAcuRollback " +
           (r.settings.borraAcuRollback ? "S" : "N") + " loc:borraMcnRollback " +
           (r.settings.borraMcnRollback ? "S" : "N");
  });
  read_rotation_settings(r);
  r.line(" Cmpbte:Def " + rt::trim(r.voucher_type));
  if (!parameter_checks(r) || r.stop) return false;
  read_grouping_settings(r);

  CBT.clear();
  CBT.COMPANIA = rt::trim(GLO.CIAUSR.text());
  CBT.COMPROBANTE = rt::trim(r.voucher_type);
  if (!CBT.get(CBT.CBTLLAVE)) {
    r.line("COMPROBANTE " + r.voucher_type +
           " NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES " +
           " La variable de Usuario Cmpbte:Def " + r.voucher_type);
    r.end_refused(r.last_line());
    return false;
  }

  if (!det.recreate(r.ctx(), r.settings.RUTA)) {
    r.end_refused(det.error());
    return false;
  }
  r.QCPTO.clear();
  r.doc = Document{};

  if (r.scope != "PARTICULAR") {
    GLO.MODULO = "AUTLQE";
    r.run_number = OGENCNS("AUTLQE");
    if (r.run_number <= 0) {
      r.line(" No se pudo tomar el consecutivo AUTLQE");
      r.end_failed(r.last_line());
      return false;
    }
  }
  r.QEXEC.clear();
  r.traced([&] { return " glo:tipo_liq " + r.scope; });
  if (!steps.start(r)) return false;

  bool ok = true;
  if (r.scope == "PARTICULAR") {
    ok = post_settlement(r);
  } else if (r.scope == "CLASIFICADO" || r.input.listed) {
    ok = walk_list(r);
  } else {
    ok = select_global(r) && walk_list(r);
  }
  if (!ok || r.stop) return false;
  r.traced([&] { return " FINALIZA PROCESO " + rt::trim(r.voucher_document); });
  r.traced(" COMMIT RETURN_ ");
  GLO.TREG = 0;
  det.flush();
  return true;
}

}  // namespace

bool run_posting(run::Context& ctx, const Input& in, Steps& steps) {
  shared::VoucherFile det;
  Run r(ctx, det, steps, in);
  const bool ok = walk_run(r);
  // A check that ended the run on a failed statement or step has written its line.
  if (!ok && !r.ended_badly())
    r.end_failed(r.last_line().empty() ? " FINALIZA con fallo PROCESO PROCEDURE RETURN "
                                       : r.last_line());
  return ok;
}

bool run_posting(run::Context& ctx, shared::RunValues* values, Steps& steps) {
  if (values) return run_posting(ctx, input_of(*values), steps);
  // Outside a module run, as the process globals hold them now.
  Input in;
  in.scope = GLO.TIPO_LIQ.get();
  in.deferred = GLO.APLAZA == "1";
  in.deferring = GLO.APLAZAGEN == "1";
  in.settlements = GLO.LQLQE.entries();
  return run_posting(ctx, in, steps);
}

namespace {

// The user's right to post, before anything is read or written; refused: told and the
// context refused.
bool allowed(run::Context& ctx) {
  if (O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), kProcess).allowed) return true;
  const std::string m =
      "El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " + kProcess;
  ctx.notify({m, "Atencion"}, m);
  ctx.refuse(m);
  return false;
}

}  // namespace

run::Result post(const Input& in) {
  if (shared::Run* caller = shared::current_run()) {
    // The caller's log; the result is the posting's own.
    run::Context ctx(kProcess, caller->ctx().mode(), caller->log());
    if (!allowed(ctx)) return ctx.result();
    std::unique_ptr<Steps> steps = make_steps();
    if (const auto turn = shared::take_turn(ctx, GLO.COMPANIA.text())) run_posting(ctx, in, *steps);
    return ctx.result();
  }
  // Called on its own, it is its own caller: its log is shown at the end on the desktop.
  shared::Run own(kProcess);
  if (allowed(own.ctx())) {
    std::unique_ptr<Steps> steps = make_steps();
    if (own.take_turn(GLO.COMPANIA.text())) run_posting(own.ctx(), in, *steps);
  }
  own.log().end();
  return own.ctx().result();
}

run::Result KLLD_CONTABILIZALQE() {
  if (const shared::Run* caller = shared::current_run()) return post(input_of(caller->glo));
  // A run of its own takes the scope the window left in the process globals; it has no list
  // of its own to walk.
  Input in;
  in.scope = GLO.TIPO_LIQ.get();
  in.deferred = GLO.APLAZA == "1";
  in.deferring = GLO.APLAZAGEN == "1";
  return post(in);
}

}  // namespace posting
