// The severance consolidation: the employee's severance row CES of the retirement date, from
// the settlement's severance and interest lines. An existing row is never changed.
#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// Returns the first entry for the code, pointing into r.QCE, or null when the concept is not in
// the list; the caller then leaves that line's value out.
const QceEntry* severance_concept(const Run& r, const std::string& concept_code) {
  for (const QceEntry& q : r.QCE)
    if (q.CONCEPTO == concept_code) return &q;
  return nullptr;
}

}  // namespace

bool actualiza_ces(Run& r) {
  if (r.QCE.empty() || rt::upper(rt::trim(r.settings.Actces)) == "N") return true;
  CES.clear();
  CES.EMPLEADO = EMP.EMPLEADO.text();
  CES.FECHA = LQE.F_RETIRO.value();
  if (CES.get(CES.CESLLAVE)) return true;

  double severance = 0, interest = 0, average = 0;
  db::Table<LQDRecord> lqd;
  const std::string statement = "SELECT * FROM LQD  WHERE  LQD.CNS_LQE = " + LQE.CNS.text() +
                                " AND " + " LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text());
  if (!r.sql(lqd, statement)) return false;
  while (lqd.next()) {
    // The statement selects by settlement number and employee only, so lines with another
    // retirement date are dropped here.
    if (lqd.F_RETIRO.value() != LQE.F_RETIRO.value()) continue;
    // Taken before the concept check: the last line of this date sets the average, even when its
    // concept is not in the list.
    average = lqd.SAL_PRO;
    const QceEntry* q = severance_concept(r, rt::trim(lqd.CONCEPTO.text()));
    // Type C adds to severance and every other type to interest: lines of 1000 (C) and 120
    // (another type) give 1000 and 120.
    if (!q) continue;
    (q->TIPO == 'C' ? severance : interest) += lqd.VALOR;
  }
  // The loop ends both after the last row and on a failure, so the error code decides whether the
  // totals are complete.
  if (lqd.error_code() != db::kOk && lqd.error_code() != db::kNoRecord)
    return r.failed_call(lqd, statement);
  // Without a positive total no row is written, and the step still succeeds.
  if (severance + interest <= 0) return true;

  CES.clear();
  CES.EMPLEADO = EMP.EMPLEADO.text();
  CES.FECHA = LQE.F_RETIRO.value();
  CES.CES_CONSOLIDADA = severance;
  CES.INT_CONSOLIDADO = interest;
  CES.CES_PAGADA = severance;
  CES.INT_PAGADO = interest;
  CES.CLASE = "3";
  CES.ESTADO = "P";
  CES.SAL_BAS_MES = LQE.SAL_BAS_MES.value();
  CES.SAL_PRO = average;
  CES.TIEMP_SERV = LQE.TIEMP_SERV.value();
  CES.TIEMP_DSCTO = LQE.TIEMP_DSCTO.value();
  CES.FECHA2 = LQE.F_RETIRO.value();
  CES.FONDO = r.settings.FNCFONDO;
  if (!CES.add()) {
    r.line("ERROR ADD(CES) EMPLEADO " + EMP.EMPLEADO.text() + " FECHA LIQUIDACION " +
           log_date(LQE.F_RETIRO) + " CESANTIAS CONSOLIDADAS " + number_text(severance) +
           " INTERESES CONSOLIDADOS " + number_text(interest) + " CESANTIAS PAGADAS " +
           number_text(severance) + " INTERESES PAGADOS " + number_text(interest) + "  ERROR " +
           rt::trim(CES.error() + " " + CES.driver_error()) + " NVS " +
           std::to_string(CES.error_code()));
    return false;
  }
  return journal_added(r, CES);
}

}  // namespace posting::lines
