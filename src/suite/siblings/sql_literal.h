#pragma once
// FNSQLFMT: the one way a value enters SQL text. The value is written as a quoted literal
// with its trailing blanks removed and every quote doubled; a blank value is written ' ',
// which equals a stored blank. Any valid UTF-8 text (a tab and line breaks included) is
// written as it is. A value no literal can hold (a NUL, bytes that are not UTF-8) is written
// as the platform's refused value: the statement holding it fails with a clear message
// before it is sent, and the calling thread's refusal mark is set so that a caller can stop
// sooner. A backslash stays a plain character: on PostgreSQL a value holding one is written
// as an escape literal, which the server reads alike whatever its standard_conforming_strings.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/arg.h"
#include "platform/rt/date.h"

std::string FNSQLFMT(std::string_view value);

namespace kllq {

// True when the calling thread's last FNSQLFMT (or date literal) refused its value.
bool last_literal_refused();

// The date picture of the suite (the user variable Sys:FormatFecha, default "@D12"): how a
// date is shown and logged.
std::string date_picture();
// Why a picture cannot write dates into statements; nullopt for a date picture.
std::optional<std::string> date_picture_problem(std::string_view picture);
// A date in a statement: written as the engine compares dates, whatever the picture; no date
// (0) gives NULL. A picture that is no date picture refuses the statement.
std::string date_literal(rt::Date d, std::string_view picture);
std::string date_literal(rt::Date d);
// The same as a value bound to a statement's marker: a date, NULL for no date, or refused
// (the statement fails before it is sent) under a picture that is no date picture.
db::Arg date_arg(rt::Date d);

}  // namespace kllq
