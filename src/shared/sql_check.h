#pragma once
// The SQL checks a long run makes right after each statement it sends (and after the few
// other table calls where its steps place one), with the run's statement buffer and trace
// switch. An error on the desktop raises the stop box; in web mode it is a log line. Inside
// an item (a settlement) an error ends that item as failed in both modes, so that no half-done
// settlement is committed.
#include "platform/db/table.h"
#include "platform/run/run_context.h"

namespace shared {

// The check of the computation, the authorisation and the posting.
//   desktop: stop box error & " - " & driver & " - " & statement; going on logs
//            " Error " & the same text
//   web:     " error " & error & " " & driver & " " & statement
//   trace on: the statement as a line of its own, error or not.
void sql_check(run::Context& ctx, const db::Status& status);

// The reversal's own check.
//   desktop: the statement on the clipboard, then the stop box error & " ERROR_SQL " &
//            statement & " " & driver; no log line
//   web:     " ERROR " & error & " ERROR_SQL " & statement & " " & driver
//   trace on: " LOC:FILTRADO " & statement.
void sql_check_reversal(run::Context& ctx, const db::Status& status);

}  // namespace shared
