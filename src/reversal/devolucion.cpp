// The reversal of one posted settlement, in one transaction: its checks, the undo steps in
// their fixed order, the header back to pending with the employee reinstated, the posting's
// voucher removed when configured, and the reversal's own posting. A refusal or a failed step
// rolls all of it back: the settlement stays as posted.
#include <fmt/format.h>

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/run_steps.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"
#include "shared/module_globals.h"
#include "shared/run_variables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

std::string para(std::string_view rest) {
  return " PARA LA LIQUIDACION DEL EMPLEADO " + Run::employee() + std::string(rest);
}

std::string d6(rt::Date d) {
  return rt::format(d, "@d6.");
}

// The settlement's checks, up to the undo steps.
bool checks(Run& r, rt::Date fecha) {
  const std::string e = Run::employee();
  // The stored keys come first because consecutivo() needs the posted vouchers to decide whether a
  // document number is required.
  if (!read_posted_keys(r) || !consecutivo(r) || !valida_pagos(r)) return false;
  // A payment is tested apart from the result of valida_pagos(): that call can succeed and the
  // settlement still be refused here.
  if (r.paid) {
    const std::string text = "Ya se realizo un pago de la liquidación del empleado " + e;
    r.ctx().notify({text, "Atencion"}, text + " Revise");
    r.ctx().refuse(text);
    return false;
  }
  // Kept because return_to_pending() blanks LQE.ESTADO; the run's messages go on showing the state
  // the settlement was found in.
  r.state_found = LQE.ESTADO.text();
  if (LQE.ESTADO.text() != "2") {
    const std::string t =
        para(" NO SE PUEDE DEVOLVER PORQUE ESTADO DIFERENTE DE AUTORIZADA " + LQE.ESTADO.text());
    return r.refuse(t, t, "REVISE");
  }
  FPF.clear();
  FPF.FORMAPAGO = LQE.FORMAPAGO.text();
  if (!FPF.get(FPF.FPFLLAVE))
    return r.refuse("Forma de pago para empleado " + LQE.EMPLEADO.text() + " No definido, Revise",
                    para(" FORMA DE PAGO NO DEFINIDA "), "REVISE");
  if (FPF.TIPO_PAGO.text() == "N")
    return r.refuse("Forma de pago Nomina empleado " + LQE.EMPLEADO.text(),
                    para(" FORMA DE PAGO NOMINA "), "REVISE");
  r.traced([&] { return std::string(65, ' '); });
  r.traced([&] {
    return " ******** INICIA PROCESO CONTABILIZACION EMPLEADO " + LQE.EMPLEADO.text() +
           " loc:lqeestado " + r.state_found + " Kllg:NativaMCH " +
           rt::to_text(r.settings.NativaMCH) + " ********";
  });
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  if (!EMP.get(EMP.EMPLLAVE))
    return r.refuse(" EMPLEADO " + e + " no encontrado", " EMPLEADO " + e + " NO ENCONTRADO",
                    "REVISE");
  // Copied before the undo steps run, so the employee as first read stays at hand whatever they do
  // to EMP.
  r.employee_copy = EMP;
  r.glo().TIPO_NOM = EMP.TIPO_NOM.text();
  r.glo().CLASE_NOM = EMP.CLASE_NOM.text();
  // With this index the voucher type and the book are read again for the employee's division,
  // replacing the run's values; with any other index those stay as they are.
  if (rt::upper(rt::trim(GLO.TRCINDICECIA.text())) == "DIVISION") {
    // The settlement employee's own division, as the posting takes it.
    r.DIVISION = EMP.DIVISION.text();
    r.division_found = '1';
    const std::string div = rt::trim(r.DIVISION);
    r.traced([&] { return " FIN BUSCARDIV DIVISION " + r.DIVISION + " IND DIVSION 1"; });
    r.voucher_type = rt::cut(shared::read(shared::kCmpbte, shared::kReversal, div), 12);
    r.book = rt::cut(shared::read(shared::kLIBRO, shared::kReversal, div), 16);
  }
  r.line("Empleado " + rt::trim(EMP.EMPLEADO.text()) + " EMP:ESTADO " + EMP.ESTADO.text() +
         " EMP:F_RETIRO " + rt::format(EMP.F_RETIRO, "@D6."));
  // Only a retired employee with a retirement date can be reinstated, so an active one stops the
  // reversal before anything is undone.
  if (EMP.ESTADO.text() != "R")
    return r.refuse("Empleado " + e + " ACTIVO REVISE ", " EMPLEADO " + e + " ACTIVO", "REVISE");
  if (EMP.F_RETIRO.value() <= 0)
    return r.refuse("Empleado " + e + " SIN FECHA DE RETIRO ",
                    " EMPLEADO " + e + " SIN FECHA DE RETIRO", "REVISE");
  TNM.clear();
  TNM.TIPO_NOM = EMP.TIPO_NOM.text();
  // A payroll type that is not found does not stop the reversal, unlike a missing employee or
  // accumulation period.
  TNM.get_or_clear(TNM.TNMLLAVE);

  // Set here as well because consecutivo() can return before setting them, and both
  // buscar_prdsgte() and the CPR key below depend on them.
  set_periods(r);
  r.ANOC = fmt::format("{:04}", rt::year(fecha));
  r.MESC = fmt::format("{:02}", rt::month(fecha));
  const rt::Date today = r.ctx().today();
  r.ANOV = fmt::format("{:04}", rt::year(today));
  r.MESV = fmt::format("{:02}", rt::month(today));
  r.retirement_ymd = fmt::format("{:08}", rt::to_yyyymmdd(LQE.F_RETIRO));
  const bool native = r.settings.NativaMCH == 1;
  // Both sides are zero-padded year and month, so comparing text compares dates: 202402 is before
  // 202403 and refused, while the current month or a later one passes.
  if (native && r.ANOC + r.MESC < r.ANOV + r.MESV)
    return r.refuse(
        "Fecha De Devolcuión del Empleado " + e + "  es menor al mes actual - Revise actual " +
            r.ANOV + r.MESV + " devolución " + r.ANOC + r.MESC,
        " MES DE DEVOLUCION DEL EMPLEADO " + e + " ES MENOR AL MES ACTUAL " + r.ANOC + r.MESC,
        "REVISE");
  if (!buscar_prdsgte(r)) return false;
  CPR.clear();
  CPR.TIPO_NOM = EMP.TIPO_NOM.text();
  CPR.CLASE_NOM = EMP.CLASE_NOM.text();
  CPR.ANO = r.ANO;
  CPR.MES = r.MES;
  CPR.PERIODO = r.PERIODO;
  if (!CPR.get(CPR.CPRLLAVE))
    return r.refuse("Periodo de Acumulacion No encontrado Nomina " + EMP.TIPO_NOM.text() +
                        EMP.CLASE_NOM.text() + " PERIODO " + r.ANO + r.MES + r.PERIODO + " ERROR " +
                        CPR.error() + " - CPR - " + std::to_string(CPR.error_code()),
                    para(" PERIODO DE ACUMULACION NO ENCONTRADO " + r.ANO + r.MES + r.PERIODO),
                    "REVISE");
  r.payroll_start = CPR.F_INICIAL;
  r.payroll_end = CPR.F_FINAL;
  // Without the native switch counter_voucher() answers None, so no counter-entry is written and
  // no accounting period has to be found or open.
  if (!native) return true;
  CPC.clear();
  CPC.COMPANIA = rt::trim(GLO.CIAUSR.text());
  CPC.ANO = r.ANOC;
  CPC.MES = r.MESC;
  if (!CPC.get(CPC.CPCLLAVE))
    return r.refuse("Periodo contable No encontrado ANO " + r.ANOC + " MESC " + r.MESC,
                    para(" PERIODO CONTABLE NO ENCONTRADO " + r.ANOC + r.MESC), "REVISE");
  // crea_cpbte() stamps every counter-entry with this year and month, so they must be in place
  // before the undo steps.
  r.CPCANO = CPC.ANO.text();
  r.CPCMES = CPC.MES.text();
  if (CPC.ESTADO.value() == 1)
    return r.refuse("Periodo contable " + r.ANOC + r.MESC + " cerrado - Revise",
                    para(" Periodo contable " + r.ANOC + r.MESC + " cerrado "), "Revise");
  // Both ends belong to the period: a reversal dated on its first or last day is accepted.
  if (fecha < CPC.F_INICIAL.value() || fecha > CPC.F_FINAL.value())
    return r.refuse(
        "Peridodo de contable no corresponde a la Fecha de devolución de la liquidacion. "
        "Periodo Acumulacion " +
            LQE.PER_PRO_ACUM.text() + " fecha contable " + d6(LQE.FECHACTABLE),
        para(" PERIDODO DE CONTABLE NO CORRESPONDE A FECHA DE DEVOLUCIÓN DE LA LIQUIDACION "),
        "Revise");
  return true;
}

// The undo steps, in their fixed order.
bool undo(Run& r) {
  UndoSteps& s = r.steps();
  // The count starts at zero for each settlement and ver_desacumular() raises it; if it is still
  // zero afterwards there was nothing to reverse, and the refusal also discards the
  // counter-entries just written.
  r.lines = 0;
  if (!s.crear_contabilidad(r) || !s.ver_desacumular(r)) return false;
  if (r.lines == 0)
    return r.refuse("No hay liquidacion para el empleado", para(" NO HAY LIQUIDACION"), "REVISE");
  if (!s.mov_financiero(r)) return false;
  const std::string reliq = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  // With either value the undo ends here: accumulations, retirement record, clothing deliveries
  // and social security are left alone. The header still goes back to pending and updateemp()
  // still runs.
  if (reliq == "1" || reliq == "2") return true;
  if (!s.registro_reversa_acu(r) || !s.retirement_record(r)) return false;
  r.traced([&] { return " LQE:INDAFECTSS " + LQE.INDAFECTSS.text(); });
  if (!s.cancela_dte(r)) return false;
  // The new letter is stored with the header in return_to_pending(). It also decides the step
  // below: "0" becomes "A", which is neither N nor T, so social security is undone.
  if (LQE.INDAFECTSS.text() == "1") LQE.INDAFECTSS = "S";
  if (LQE.INDAFECTSS.text() == "0") LQE.INDAFECTSS = "A";
  const std::string ss = rt::upper(rt::trim(LQE.INDAFECTSS.text()));
  if (ss != "N" && ss != "T" && !s.social_security(r)) return false;
  return true;
}

// The header back to pending, with the employee reinstated; written on the row as stored.
bool return_to_pending(Run& r, rt::Date fecha) {
  // From here on the financial document is known only through r.financial_found and
  // r.destination_found. borrar_fct() by number finds nothing to remove once CNSFINANCIERO is
  // blank, so it has to run before this.
  LQE.ESTADO = "";
  LQE.OBSERVACION = "D";
  LQE.F_SUSTITUCION = fecha;
  LQE.CNSFINANCIERO = "";
  LQE.DESTINOFINANCIERO = "";
  LQE.DOCUMENTO = "";
  LQE.ANO = "";
  LQE.MES = "";
  // Called before the header is copied, so that whatever it changes in LQE is written too.
  if (!r.steps().updateemp(r)) return false;
  // The row is fetched by its key and then overwritten whole with the buffer, so the put updates a
  // row known to exist; if it is gone, the settlement fails and no new one is added.
  const LQERecord header = LQE;
  db::Table<LQERecord> row;
  row.CNS = r.cns;
  bool written = row.get(row.LQELLAVE0);
  if (written) {
    row = header;
    written = row.put();
  }
  if (!written) {
    r.line(" No se pudo devolver la liquidacion " + Run::employee() +
           " no se puedo hacer el PUT LQE:ESTADO " + LQE.ESTADO.text());
    return r.failed_call(row, "LQE " + std::to_string(r.cns));
  }
  // The posting's keys are spent: a later posting of the settlement stores its own.
  db::Table<LQEMOVRecord> keys;
  // Only the posting's class K rows go. The steps that follow can still use r.posted, which was
  // read into memory at the start.
  return r.sql(keys, "DELETE FROM LQEMOV WHERE LQEMOV.CNSLQE = " + std::to_string(r.cns) +
                         " AND LQEMOV.PROCESO = " + FNSQLFMT(posting::kProcess) +
                         " AND LQEMOV.CLASE = " + FNSQLFMT("K"));
}

bool reverse(Run& r, rt::Date fecha) {
  // Taken before the checks because counter_voucher() already needs it there, and before the
  // header loses both fields.
  r.financial_found = rt::cut(LQE.CNSFINANCIERO.text(), 40);
  r.destination_found = LQE.DESTINOFINANCIERO.text();
  if (!checks(r, fecha)) return false;
  // Clears the counter-entries of the settlement before; it must precede undo(), which fills them
  // for procesamcn() to post at the end.
  r.steps().begin_settlement(r);
  if (!undo(r)) return false;
  r.line(" loc:procedureReturn 0 loc:lqeestado " + r.state_found + " LQE:ESTADO " +
         LQE.ESTADO.text());
  if (!return_to_pending(r, fecha) || !valida_conta(r)) return false;
  r.traced([&] {
    return " ANTES PROCESAMCN loc:PROCEDUREReturn 0 Klld:Integ_Dev " + r.settings.Integ_Dev;
  });
  // Posting comes last, once the header is written and valida_conta() has succeeded; a failure
  // here still undoes everything. "N" in Integ_Dev skips it and the reversal counts as done.
  if (rt::trim(r.settings.Integ_Dev) != "N" && !r.steps().procesamcn(r)) return false;
  r.traced(" RETURN_ ");
  return true;
}

}  // namespace

bool reverse_settlement(Run& r) {
  // The number and the date are taken first, since the run is reset and LQE cleared before they
  // are used.
  const int32_t cns = LQE.CNS;
  const rt::Date fecha = r.date;
  r.reset_settlement();
  r.cns = cns;
  const bool ok = r.ctx().item([&] {
    // The header as stored, read inside the transaction.
    LQE.clear();
    LQE.CNS = cns;
    if (!LQE.get(LQE.LQELLAVE0))
      return r.refuse(" LIQUIDACION " + std::to_string(cns) + " NO ENCONTRADA",
                      " LIQUIDACION " + std::to_string(cns) + " NO ENCONTRADA", "REVISE");
    return reverse(r, fecha);
  });
  if (!ok) {
    // A step may fail after writing only a line. The general message is added just when no failure
    // has been recorded yet, so a more precise reason is not replaced.
    if (r.ctx().result().ok())
      r.ctx().fail("La liquidacion " + std::to_string(cns) + " del empleado " + Run::employee() +
                   " no se devolvio");
    r.stop_step();
  }
  // The buffer shows the settlement as it is stored now.
  LQE.clear();
  // After a failure this brings back the posted header in place of the values the steps had
  // changed in the buffer; after a success it shows the pending one.
  LQE.CNS = cns;
  LQE.get_or_clear(LQE.LQELLAVE0);
  return ok;
}

}  // namespace reversal
