#include "suite/siblings/sql_literal.h"

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"
#include "suite/siblings/user_variables.h"

namespace {

thread_local bool refused = false;

// Plain text: valid UTF-8 without control characters.
bool plain_text(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    const size_t n = rt::utf8::step(s, i);
    if (c >= 0x80) {
      if (n == 1) return false;  // not UTF-8
      const char32_t cp = rt::utf8::decode(s, i);
      if (cp >= 0x80 && cp <= 0x9F) return false;  // C1 controls
    }
    i += n;
  }
  return true;
}

}  // namespace

std::string FNSQLFMT(std::string_view value) {
  if (!plain_text(value)) {
    refused = true;
    return "NULL";
  }
  refused = false;
  const std::string v = rt::clip(value);
  if (v.empty()) return "' '";
  std::string out;
  out.reserve(v.size() + 2);
  out += '\'';
  for (char c : v) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

namespace kllq {

bool last_literal_refused() {
  return refused;
}

std::string date_picture() {
  std::string p = rt::trim(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                                   "Alfanumerica", "@D12"));
  return p.empty() ? "@D12" : p;
}

std::string date_literal(rt::Date d, std::string_view picture) {
  if (d <= 0) {
    refused = false;
    return "NULL";
  }
  return FNSQLFMT(rt::format(static_cast<double>(d), picture));
}

std::string date_literal(rt::Date d) {
  return date_literal(d, date_picture());
}

}  // namespace kllq
