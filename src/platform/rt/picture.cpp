/*
 * Shows values through a picture and reads shown text back. Each call parses its picture afresh
 * and branches on the kind found: numbers and clocks go to their own code in rt::pic, while digit
 * patterns and fixed-width text are handled here. A picture that does not parse falls back to
 * plain conversion between text and number.
 */
#include "platform/rt/picture.h"

#include <cmath>

#include "platform/rt/picture_shape.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace rt {
namespace {

// Digits at '#' and '<'; a '<' shows a blank while only zeros stand to its left. A value
// with more digits than the pattern holds shows as '#' over the pattern's width.
std::string format_pattern(double value, const pic::Pattern& p) {
  const std::string_view body = p.body;
  size_t slots = 0, width = 0;
  // Width counts characters, not bytes, so an accented letter in the pattern takes one blank or
  // one '#' in the results below.
  for (size_t i = 0; i < body.size(); i += utf8::step(body, i), ++width)
    slots += body[i] == '#' || body[i] == '<';
  const double whole = std::fabs(std::round(value));
  if (whole == 0 && p.blank) return std::string(width, ' ');
  // Keeps the cast within 64 bits; an infinity or NaN also fails the test, leaves digits empty and
  // shows as '#'.
  std::string digits = whole < 1e18 ? std::to_string(static_cast<uint64_t>(whole)) : "";
  if (digits.empty() || digits.size() > slots) return std::string(width, '#');
  // Gives one digit per place: 7 in "<<#" becomes 007 and prints as two blanks and a 7.
  digits.insert(0, slots - digits.size(), '0');
  std::string out;
  size_t k = 0;
  bool leading = true;
  for (const char c : body) {
    if (c != '#' && c != '<') {
      out += c;
      continue;
    }
    const char d = digits[k++];
    leading = leading && d == '0';
    out += c == '<' && leading ? ' ' : d;
  }
  return out;
}

double read_pattern(std::string_view text, const pic::Pattern& p) {
  // Read character by character against the pattern: digits (or blanks) at the digit places.
  const std::string_view body = p.body;
  double v = 0;
  bool any = false;
  size_t t = 0;
  for (size_t i = 0; i < body.size(); i += utf8::step(body, i)) {
    const bool slot = body[i] == '#' || body[i] == '<';
    const char c = t < text.size() ? text[t] : ' ';
    // Text and pattern advance one character together, so a literal is stepped over without being
    // compared; text that has run out reads as blanks.
    t += t < text.size() ? utf8::step(text, t) : 0;
    if (!slot) continue;
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      any = true;
    } else if (c != ' ') {
      return 0;
    }
  }
  return any && text.find_first_not_of(' ', t) == std::string_view::npos ? v : 0;
}

std::string format_text(std::string_view value, int size) {
  std::string out = cut(value, static_cast<size_t>(size));
  out.append(size - length(out), ' ');
  return out;
}

}  // namespace

std::string format(double value, std::string_view picture) {
  const auto parsed = pic::parse(picture);
  if (!parsed) return to_text(value);
  switch (parsed->kind) {
    case pic::Shape::kNumber:
      return pic::format_number(value, parsed->number);
    case pic::Shape::kClock:
      // Casting a double beyond int's range is undefined, so such values, infinities and NaN
      // become 0, which shows as blanks.
      return pic::format_clock(
          std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int>(value) : 0,
          parsed->clock);
    case pic::Shape::kText:
      return format_text(to_text(value), parsed->text.size);
    case pic::Shape::kPattern:
      return format_pattern(value, parsed->pattern);
  }
  return to_text(value);
}

std::string format(std::string_view value, std::string_view picture) {
  const auto parsed = pic::parse(picture);
  if (!parsed) return std::string(value);
  // Text pictures are taken first so the value is not forced through a number; the other kinds go
  // to the double overload.
  if (parsed->kind == pic::Shape::kText) return format_text(value, parsed->text.size);
  return format(to_number(value), picture);
}

double deformat(std::string_view text, std::string_view picture) {
  const auto parsed = pic::parse(picture);
  if (!parsed) return to_number(text);
  switch (parsed->kind) {
    case pic::Shape::kNumber:
      return pic::read_number(text, parsed->number);
    case pic::Shape::kClock:
      return pic::read_clock(text, parsed->clock);
    case pic::Shape::kText:
      return to_number(text);
    case pic::Shape::kPattern:
      return read_pattern(text, parsed->pattern);
  }
  return 0;
}

}  // namespace rt
