#pragma once
// The statements of the module are written in SQL Server's dialect. These forms are
// rewritten for SQLite and PostgreSQL; everything else, string literals and the
// concatenation operator included, goes to the engine as it stands:
//   SELECT [DISTINCT] TOP n ...        -> SELECT [DISTINCT] ... LIMIT n   (also in subqueries)
//   DELETE T WHERE ...                 -> DELETE FROM T WHERE ...
//   UPDATE T SET T.COL = ..., T.B = .. -> UPDATE T SET COL = ..., B = ..
//   EXEC name a,b                      -> CALL name(a,b)   (PostgreSQL; SQLite: see procedures.h)
//   CALL name (a,b)                    as it stands        (SQLite: see procedures.h)
// A TOP with no equivalent (PERCENT, WITH TIES, a branch of UNION, EXCEPT or INTERSECT) is
// left as written, so that the engine refuses the statement rather than run another one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace db {

std::string translate(std::string_view sql, Engine engine);

// The statements of a text, split at the semicolons outside literals and comments; blank
// statements left out.
std::vector<std::string> split_statements(std::string_view sql);

// "EXEC name a,b" or "CALL name(a,b)": the procedure and its arguments (text literals
// unquoted, anything else as written).
struct ProcedureCall {
  std::string name;
  std::vector<std::string> args;
};
std::optional<ProcedureCall> procedure_call(std::string_view sql);

// A text of one or more statements as the engine takes them, read once: split, each
// translated, and on SQLite a procedure call told apart.
struct Statement {
  std::string sql;
  std::optional<ProcedureCall> call;  // SQLite: EXEC/CALL runs a registered procedure
};
std::vector<Statement> statements_for(std::string_view text, Engine engine);
// True when the text is one statement that no rule changes on any engine (and not a
// procedure call): it goes as it stands. A false answer only means "ask statements_for".
bool as_written(std::string_view text);

// Where the "?" markers of a statement stand: outside literals, quoted names and comments.
std::vector<size_t> markers(std::string_view sql);

}  // namespace db
