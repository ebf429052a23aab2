// VERCES: the severance row of the retirement, when the posting wrote it.
#include "platform/rt/text.h"
#include "reversal/reinstatement.h"
#include "shared/lqe.h"
#include "shared/run_log.h"
#include "suite/tables.h"

namespace reversal {

bool verces(Run& r) {
  const std::string who =
      " EMP:Empleado " + EMP.EMPLEADO.text() + " lqe:f_retiro " + shared::log_date(LQE.F_RETIRO);
  r.traced([&] { return " Inicia VERCES DACA:Actces " + r.settings.Actces + who; });
  if (resettlement() || rt::upper(rt::trim(r.settings.Actces)) == "N") return true;
  // Only the row the posting added goes: a row of the same date that was there before stays.
  shared::Undone done;
  // A row that cannot go fails the reversal: committed, it would leave the severance counted.
  if (!undo_tables(r, posting_processes(), {CES.table()}, done)) {
    r.line(" No se BORRO CES" + who + " ERRORFILE CES Error() " + done.error + " ErrorCODE() " +
           std::to_string(done.code));
    return false;
  }
  if (done.rows > 0) return true;
  CES.clear();
  CES.EMPLEADO = EMP.EMPLEADO.text();
  CES.FECHA = LQE.F_RETIRO.value();
  if (!CES.get(CES.CESLLAVE))
    r.line(" No se encontro el CES" + who);
  else
    r.traced([&] { return " CES ANTERIOR A LA CONTABILIZACION, SE CONSERVA" + who; });
  return true;
}

}  // namespace reversal
