#pragma once
// Values written into statement text, and the checks every text and stored value passes on
// both engines alike before anything reaches the database.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/record.h"
#include "platform/rt/date.h"

namespace db {

// A date as every engine compares it with a date column: 'yyyymmdd' (SQLite compares the
// stored number, PostgreSQL reads a date); no date (0) gives NULL, a day after 31.12.9999
// the refused value.
std::string date_literal(rt::Date d);

// What a value that cannot be written stands for in a statement: the statement holding it is
// refused before it is sent, with the reason as the driver text (code kDriverError).
std::string refused_literal(std::string_view reason);

// Why a text cannot be stored or written into a statement (a NUL, bytes that are not UTF-8);
// nullopt when it can. what names the value in the message.
std::optional<std::string> text_problem(std::string_view text, std::string_view what);
// The same for a field's value: text as above, a real that is infinite or not a number, a
// date after 31.12.9999.
std::optional<std::string> value_problem(const Field& f);

namespace detail {
// Throws std::runtime_error with a clear message when the statement text cannot be sent.
void check_statement(std::string_view text);
// The statement as the stop box shows it: each refused value as "<valor rechazado>".
std::string shown_statement(std::string_view text);
}  // namespace detail

}  // namespace db
