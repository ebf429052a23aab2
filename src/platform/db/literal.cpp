/*
 * Writes values as SQL literals and checks text before it is sent. A value that cannot be written
 * does not fail where it is formatted: refused_literal puts the reason into the statement between
 * two NULs, and check_statement later throws with that reason. shown_statement finds the same
 * marks to make the text displayable. This works only while ordinary text holds no NUL, which is
 * what text_problem tests for.
 */
#include "platform/db/literal.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/rt/utf8.h"

namespace db {
namespace {

// A refused value travels in the text between two NULs, which no text that can be sent holds.
constexpr char kMark = '\0';

bool valid_utf8(std::string_view s) {
  return rt::utf8::valid(s);
}

}  // namespace

std::string date_literal(rt::Date d) {
  if (d <= 0) return "NULL";
  if (d > rt::last_date())
    return refused_literal(fmt::format("El día {} es posterior al 31.12.9999", d));
  // Padding keeps the literal at eight digits, so 8000101 becomes '08000101'.
  return fmt::format("'{:08}'", rt::to_yyyymmdd(d));
}

std::string refused_literal(std::string_view reason) {
  std::string out(1, kMark);
  out += reason;
  out += kMark;
  return out;
}

std::optional<std::string> text_problem(std::string_view text, std::string_view what) {
  // A NUL is itself a valid UTF-8 character, so the encoding check alone would not find it.
  if (text.find('\0') != std::string_view::npos)
    return fmt::format("{} contiene un carácter nulo", what);
  if (!valid_utf8(text)) return fmt::format("{} contiene bytes que no son texto UTF-8", what);
  return std::nullopt;
}

std::optional<std::string> value_problem(const Field& f) {
  if (f.is_text()) {
    // Every write checks every field: the field's name goes into the message only when
    // there is one to give.
    const std::string_view text = static_cast<const TextField&>(f).str();
    if (!text_problem(text, {})) return std::nullopt;
    return text_problem(text, fmt::format("El campo {}", f.name()));
  }
  if (f.kind() == Kind::Date && f.number() > rt::last_date())
    return fmt::format("El campo {} tiene una fecha posterior al 31.12.9999", f.name());
  if (f.kind() == Kind::Real && !std::isfinite(f.number()))
    return fmt::format("El campo {} no tiene un valor numérico válido (infinito o indefinido)",
                       f.name());
  return std::nullopt;
}

namespace detail {

void check_statement(std::string_view text) {
  const size_t mark = text.find(kMark);
  if (mark != std::string_view::npos) {
    const size_t end = text.find(kMark, mark + 1);
    // Only the first refused value is reported. A single NUL, or two with nothing between them,
    // carries no reason and gets the general message.
    if (end != std::string_view::npos && end > mark + 1)
      throw std::runtime_error(std::string(text.substr(mark + 1, end - mark - 1)));
    throw std::runtime_error("La sentencia contiene un carácter nulo y no se envía");
  }
  if (!valid_utf8(text))
    throw std::runtime_error("La sentencia contiene bytes que no son texto UTF-8 y no se envía");
}

std::string shown_statement(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t mark = text.find(kMark, i);
    if (mark == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, mark - i);
    const size_t end = text.find(kMark, mark + 1);
    out += "<valor rechazado>";
    // Scanning resumes after the closing mark; without one, the rest of the text is left out.
    i = end == std::string_view::npos ? text.size() : end + 1;
  }
  return out;
}

}  // namespace detail
}  // namespace db
