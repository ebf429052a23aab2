#pragma once
// Stored procedures on SQLite, which has none: C++ procedures registered by name and run
// on the calling thread's session when a statement "EXEC name args" or "CALL name(args)"
// is sent. On PostgreSQL the statement goes to the server ("EXEC" as "CALL").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"

namespace db {

// args: the call's arguments, text literals unquoted. A procedure reports a failure by
// throwing; the statement then fails with that text.
using Procedure = std::function<void(const std::vector<std::string>& args)>;

void register_procedure(std::string_view name, Procedure procedure);  // without regard to case
// Null when none is registered under that name.
const Procedure* find_procedure(std::string_view name);

// True for a plain name: a letter or '_', then letters, digits and '_' (at most 63).
bool plain_procedure_name(std::string_view name);

// Calls the procedure on the calling thread's session with its arguments as bound text
// parameters (never pasted into the statement): on PostgreSQL "CALL name($1, ...)", on
// SQLite the registered procedure. A name that is not plain is refused before anything is
// sent (kDriverError, "Nombre de procedimiento no valido").
Status call_procedure(std::string_view name, const std::vector<std::string>& args);

}  // namespace db
