#pragma once
// The steps of a posting run, shared between this folder's files.
#include <string>

#include "platform/rt/text.h"
#include "posting/posting.h"
#include "shared/run_log.h"

namespace posting {

void read_settings(Run& r);
void read_rotation_settings(Run& r);
void read_grouping_settings(Run& r);

// Posts the settlement in the LQE buffer in one transaction; false when it failed (rolled
// back, Run::stop set).
bool post_settlement(Run& r);
// ProcedureRETURN: the failure's log lines and the stop flag. The settlement's own writes
// are undone by the rollback of its transaction.
void procedure_return(Run& r);

// "d6." of a day, as the log lines write dates.
using shared::log_date;
inline std::string number_text(double v) {
  return rt::to_text(v);
}

}  // namespace posting
