// UPDATEEMP (reversal copy): the employee, and the agreement contract or row the settlement
// names, as they were before the closing retired them.
#include "platform/rt/text.h"
#include "reversal/reinstatement.h"
#include "shared/lqe.h"
#include "shared/run_log.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace reversal {
namespace {

bool agreement_undo(Run& r) {
  if (!agreement_mode()) return true;
  bool empv = false, empz = false;
  const auto before = [&](char clase, const db::Record& row) {
    if (clase != 'M') return;
    if (row.table() == std::string_view(EMPV.table())) empv = true;
    if (row.table() == std::string_view(EMPZ.table())) empz = true;
  };
  shared::Undone done;
  if (!undo_tables(r, closing_processes(), {EMPZ.table(), EMPV.table()}, done, before)) {
    r.line(" ERROR ACTUALIZANDO EMPZ EMPLEADO " + EMP.EMPLEADO.text() + " " + done.error);
    return false;
  }
  if (empv) r.line(" ACTUALIZO ESTADO EMPV ");
  if (empz) r.line(" ACTUALIZO ESTADO EMPZ");
  return true;
}

bool reinstate(Run& r) {
  r.traced([&] {
    return " UPDATEEMP GLO:IND_CONVENIO " + suite::glo().IND_CONVENIO.text() + " LQE:INDAFECTSS " +
           LQE.INDAFECTSS.text();
  });
  if (resettlement()) return true;
  if (agreement_mode() && rt::upper(rt::trim(LQE.INDAFECTSS.text())) == "N")
    return agreement_undo(r);
  shared::Undone done;
  if (!undo_tables(r, closing_processes(), {EMP.table()}, done)) {
    r.line(" ERROR ACTUALIZANDO EMP " + EMP.EMPLEADO.text() + " " + done.error);
    return false;
  }
  // The buffer as the row now stands.
  EMP.clear();
  EMP.EMPLEADO = rt::trim(LQE.EMPLEADO.text());
  if (EMP.get(EMP.EMPLLAVE))
    r.traced([&] {
      return " ACTUALIZA EMP EMPLEADO " + EMP.EMPLEADO.text() + " ESTADO " + EMP.ESTADO.text() +
             " F_RETIRO " + shared::log_date(EMP.F_RETIRO);
    });
  return agreement_undo(r);
}

// What the closing recorded of the retirement and no step undid (a re-settlement's
// deliveries): back too, so that no record of this closing outlives the reversal.
bool rest_of_the_closing(Run& r) {
  shared::Undone done;
  if (undo_tables(r, closing_processes(),
                  {EMP.table(), EMPV.table(), EMPZ.table(), EMR.table(), MEFT.table(), DTE.table(),
                   ESE.table(), NVS.table()},
                  done))
    return true;
  r.line(" ERROR DESHACIENDO EL RETIRO EMPLEADO " + EMP.EMPLEADO.text() + " " + done.error);
  return false;
}

}  // namespace

bool updateemp(Run& r) {
  return reinstate(r) && rest_of_the_closing(r);
}

}  // namespace reversal
