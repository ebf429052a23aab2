#pragma once
// SQL literals for values written into statement texts: every text or date a statement
// carries goes through these, never concatenated raw.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rt/date.h"

namespace shared {

// A value that cannot be written as a literal (it holds a control character).
class SqlTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// 'text' with its trailing blanks removed and every quote doubled; throws SqlTextError for
// control characters (below 0x20 and 0x7F), which have no place in a code or a name.
std::string sql_literal(std::string_view text);

// A date as 'yyyymmdd'; no date (0 or less) gives NULL, which equals nothing.
std::string sql_date(rt::Date d);

}  // namespace shared
