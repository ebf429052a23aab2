/*
 * Quotes texts and dates for SQL statements, so that a quote inside a value cannot end its literal
 * early.
 */
#include "shared/sql_text.h"

#include <fmt/format.h>

#include "platform/rt/text.h"

namespace shared {

std::string sql_literal(std::string_view text) {
  const std::string value = rt::clip(text);
  std::string out;
  out.reserve(value.size() + 2);
  out += '\'';
  for (char c : value) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      throw SqlTextError(fmt::format("carácter de control {:#04x} en un valor de SQL", u));
    // O'Neil comes out as 'O''Neil'.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string sql_date(rt::Date d) {
  if (d <= 0) return "NULL";
  return fmt::format("'{:08}'", rt::to_yyyymmdd(d));
}

}  // namespace shared
