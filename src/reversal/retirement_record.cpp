// The removal of the retirement record: the ex-employee and retirement records the closing
// added, and the agreement rows it retired on the retirement date, as they were.
#include "platform/rt/text.h"
#include "reversal/reinstatement.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace reversal {

bool retirement_record(Run& r) {
  // A record that was there before the closing stays: only the closing's own go.
  shared::Undone done;
  const auto before = [&r](char clase, const db::Record& row) {
    if (clase == 'A' && row.table() == std::string_view(EMR.table()))
      r.traced([&] { return " BORRANDO EMR EMPLEADO " + EMP.EMPLEADO.text(); });
    else if (clase == 'M' && row.table() == std::string_view(EMPV.table()))
      r.traced([&] { return " FILTRADO EMPV " + shared::row_key(row); });
  };
  shared::UndoOptions options;
  options.tables = {EMR.table(), MEFT.table(), EMPV.table()};
  options.before_undo = before;
  // The agreement row the settlement names is UPDATEEMP's.
  options.accept = [own = agreement_row_key()](std::string_view table, std::string_view key) {
    return own.empty() || table != EMPV.table() || key != own;
  };
  if (!undo_recorded(r, closing_processes(), std::move(options), done)) {
    r.line(" ERROR BORRANDO EMR EMPLEADO  " + EMP.EMPLEADO.text() + " " + done.error);
    r.box(" ERROR BORRANDO EMR DEL " + Run::employee(), "REVISE");
    return false;
  }
  return true;
}

}  // namespace reversal
