#pragma once
// FNSQLFMT: the one way a value enters SQL text. The value is written as a quoted literal
// with its trailing blanks removed and every quote doubled; a blank value is written ' ',
// which equals a stored blank. A value that is not plain text (a control character, NUL,
// line break, tab, or bytes that are not UTF-8) is refused: it gives NULL, a literal that
// equals nothing (so = and <> both leave the row out and an insert of it fails), and the
// calling thread's refusal mark is set so that the caller can tell. A backslash is a plain
// character in a standard SQL literal (PostgreSQL: standard_conforming_strings, its
// default), so the quote is the only character that needs doubling.
#include <string>
#include <string_view>

#include "platform/rt/date.h"

std::string FNSQLFMT(std::string_view value);

namespace kllq {

// True when the calling thread's last FNSQLFMT refused its value.
bool last_literal_refused();

// The date picture of the suite (the user variable Sys:FormatFecha, default "@D12").
std::string date_picture();
// A date as FNSQLFMT of the date shown with the picture; no date (0) gives NULL.
std::string date_literal(rt::Date d, std::string_view picture);
std::string date_literal(rt::Date d);

}  // namespace kllq
