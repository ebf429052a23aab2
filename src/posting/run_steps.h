#pragma once
// The steps of a posting run, shared between this folder's files.
#include <string>

#include "posting/posting.h"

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
std::string log_date(rt::Date d);
std::string number_text(double v);

}  // namespace posting
