#pragma once
// The read-only browse the two reversal browses share: settlement headers of one kind with
// the lines of the header under the cursor, their signed values and total, the employee's
// photo and the actions on the settlement (details, printing and, for the posted ones, the
// reversal). Each browse gives its name, window, which headers it lists and its columns.
#include <string>

#include "shared/lqe.h"

namespace reversal {

struct SettledBrowseKind {
  const char* procedure;  // registered name
  const char* window_id;
  const char* caption;
  bool reversal;     // the "Devolución" button and the Lqe:AplicaRet display
  bool observacion;  // the header list shows LQE:OBSERVACION after the payment form
  // The row condition of the header list (company restriction and self-service included).
  std::string (*filter)(bool by_company);
  // A header the list keeps, read into LQE (and its employee into EMP).
  bool (*keeps)(const LQERecord& lqe, bool by_company);
};

void run_settled_browse(const SettledBrowseKind& kind);

}  // namespace reversal
