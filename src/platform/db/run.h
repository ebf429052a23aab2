#pragma once
// Internal: sending a text of one or more statements as the module writes them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/arg.h"
#include "platform/db/cursor.h"

namespace db::detail {

// Translates and runs each statement of text in turn (on SQLite, EXEC/CALL runs a
// registered procedure); returns the result of the last one when it has columns, reading
// at most bind columns. current: the statement being run, for the status when it throws.
// Inside a PostgreSQL transaction each statement runs behind a savepoint.
// affected, when given: the rows the last statement changed.
// chunk, on PostgreSQL: a last statement that is a SELECT is declared as a cursor on the
// server (held past the commit outside a transaction) and read chunk rows a round trip.
std::unique_ptr<Cursor> run_text(const std::shared_ptr<Session>& session, std::string_view text,
                                 int bind, std::string& current, long long* affected = nullptr,
                                 size_t chunk = 0);

// The same for one statement with "?" markers and a value for each: translated as above,
// prepared once per shape on the session and run with the values bound. Inside a
// PostgreSQL transaction it runs behind the savepoint, set in a round trip of its own.
// chunk: as for run_text; the cursor's statement then goes with its values, unprepared.
std::unique_ptr<Cursor> run_bound(const std::shared_ptr<Session>& session, std::string_view text,
                                  const Args& args, int bind, std::string& current,
                                  long long* affected = nullptr, size_t chunk = 0);

}  // namespace db::detail
