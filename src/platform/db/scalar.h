#pragma once
// Statements outside any table object, on the calling thread's session: a statement whose
// result nobody reads, and a statement read for one value. Texts are translated as the
// table's pass-through translates them (translate.h).
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace db {

// Runs the statements of text. The status tells how it went (code kOk on success) and how
// many rows the last statement changed.
Status execute(std::string_view text);
// Runs text as one statement, as written: neither split at its semicolons nor translated
// (a procedure's definition, whose body holds statements of its own).
Status execute_whole(std::string_view text);

// The first column of the first row, clipped; nullopt when there is no row, the value is
// NULL or the statement fails (status, when given, tells which).
std::optional<std::string> scalar(std::string_view text, Status* status = nullptr);
// The same for one statement with a "?" marker for each value, bound as
// TableAccess::sql(text, args) binds them.
std::optional<std::string> scalar(std::string_view text, const Args& args,
                                  Status* status = nullptr);
// The same read as a number; 0 when there is none.
double scalar_number(std::string_view text, Status* status = nullptr);

// 'text' with its trailing blanks removed and every quote doubled, for values that go into
// generated statements; on PostgreSQL a text with a backslash is E'text' with the backslash
// doubled, read alike whatever the server's standard_conforming_strings.
std::string quote(std::string_view text);

}  // namespace db
