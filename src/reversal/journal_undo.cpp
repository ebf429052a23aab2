// The reversal's undo of what a process recorded for the settlement.
#include "reversal/journal_undo.h"

#include "shared/lqe.h"
#include "shared/sql_check.h"

namespace reversal {

// Both undo functions end in shared::undo_journal for the current LQE.CNS; undo_tables just packs
// its filters into options first. The check built here puts the statement in the run's context
// before testing its status. It holds the Run by reference, so it must not outlive r.
std::function<void(std::string_view statement, const db::Status&)> reversal_check(Run& r) {
  return [&r](std::string_view statement, const db::Status& status) {
    r.ctx().set_statement(statement);
    shared::sql_check_reversal(r.ctx(), status);
  };
}

bool undo_recorded(Run& r, const std::vector<std::string>& processes, shared::UndoOptions options,
                   shared::Undone& done, bool quiet) {
  // Replaces any sql_check the caller left in options.
  options.sql_check = reversal_check(r);
  done = shared::undo_journal(LQE.CNS, processes, options);
  if (!quiet)
    for (const std::string& moved : done.moved) r.line(" " + moved + ", se deja como esta");
  return bool(done);
}

bool undo_tables(Run& r, const std::vector<std::string>& processes, std::vector<std::string> tables,
                 shared::Undone& done,
                 std::function<void(char clase, const db::Record& row)> before_undo, bool quiet) {
  shared::UndoOptions options;
  options.tables = std::move(tables);
  options.before_undo = std::move(before_undo);
  return undo_recorded(r, processes, std::move(options), done, quiet);
}

}  // namespace reversal
