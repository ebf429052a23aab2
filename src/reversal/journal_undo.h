#pragma once
// The reversal's undo of what a process recorded for the settlement in LQEMOV
// (shared::RowJournal), through the reversal's SQL check.
#include <functional>
#include <string>
#include <vector>

#include "reversal/undo_steps.h"
#include "shared/row_journal.h"

namespace reversal {

// The reversal's SQL check, for the statements the journal's undo sends.
std::function<void(std::string_view statement, const db::Status&)> reversal_check(Run& r);

// Undoes the records of the settlement in LQE that the processes wrote (those options select),
// through the reversal's SQL check; each row that moved since is left (and logged unless
// quiet). False, with Undone::error set, when the undo failed.
bool undo_recorded(Run& r, const std::vector<std::string>& processes, shared::UndoOptions options,
                   shared::Undone& done, bool quiet = false);
// The same for every record of the tables.
bool undo_tables(Run& r, const std::vector<std::string>& processes, std::vector<std::string> tables,
                 shared::Undone& done,
                 std::function<void(char clase, const db::Record& row)> before_undo = {},
                 bool quiet = false);

}  // namespace reversal
