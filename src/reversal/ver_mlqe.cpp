// VER_MLQE: the settlement's authorisation-history rows.
#include "reversal/reinstatement.h"
#include "shared/lqe.h"
#include "shared/run_log.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {

// Removes the history rows that point at this settlement in the run's period. ver_desacumular
// calls it last, after verces has succeeded, and returns its result as its own.
bool ver_mlqe(Run& r) {
  r.traced([&] {
    return " Inicia VER_MLQE LQE:INDRELIQ " + LQE.INDRELIQ.text() + " EMP:Empleado " +
           EMP.EMPLEADO.text() + " lqe:f_retiro " + shared::log_date(LQE.F_RETIRO);
  });
  // A re-settlement keeps its history rows and still counts as success, so the reversal goes on.
  if (resettlement()) return true;
  thread_local db::Table<MLQERecord> mlqe;
  // CNSTABLA holds only a number, so TABLA must be matched too, or a row that refers to another
  // table under the same number would go as well.
  const std::string statement = " DELETE FROM MLQE  WHERE  MLQE.ANO       = " + FNSQLFMT(r.ANO) +
                                " AND " + " MLQE.MES       = " + FNSQLFMT(r.MES) + " AND " +
                                " MLQE.PERIODO   = " + FNSQLFMT(r.PERIODO) + " AND " +
                                " MLQE.EMPLEADO  = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
                                " MLQE.TABLA     = " + FNSQLFMT("LQE") + " AND " +
                                " MLQE.CNSTABLA  = " + FNSQLFMT(LQE.CNS.text());
  return r.sql(mlqe, statement);
}

}  // namespace reversal
