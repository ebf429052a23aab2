// CANCELA_DTE (reversal copy): the work-clothing deliveries the closing reset get back the
// states they had before it.
#include "reversal/reinstatement.h"
#include "suite/tables.h"

namespace reversal {

bool cancela_dte(Run& r) {
  shared::Undone done;
  if (undo_tables(r, closing_processes(), {DTE.table()}, done)) return true;
  r.line(" ERROR ACTUALIZANDO DTE EMPLEADO " + EMP.EMPLEADO.text() + " " + done.error);
  return false;
}

}  // namespace reversal
