// Number pictures. A number that does not fit its width shows as '#' over the whole width,
// so a wrong figure is never printed cut. A negative number always shows its minus: leading
// unless the picture asks for a trailing one, even when the picture has no sign.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/rt/picture_shape.h"

namespace rt::pic {
namespace {

// value * 10^places rounded half away from zero, read through 15 significant digits so that
// 2.345 rounds up as written instead of down as stored; false when it does not fit 64 bits.
bool scaled(double value, int places, int64_t& out) {
  if (!std::isfinite(value)) return false;
  const double x = value * std::pow(10.0, places);
  if (std::fabs(x) >= 9.0e18) return false;
  const double tidy = std::strtod(fmt::format("{:.15g}", x).c_str(), nullptr);
  out = static_cast<int64_t>(std::llround(tidy));
  return true;
}

std::string grouped(const std::string& digits, char group) {
  if (!group) return digits;
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += group;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string format_number(double value, const Number& n) {
  const std::string hashes(static_cast<size_t>(n.size), '#');
  int64_t r = 0;
  if (!scaled(value, n.places, r)) return hashes;
  if (r == 0 && n.blank) return std::string(static_cast<size_t>(n.size), ' ');
  std::string digits = std::to_string(r < 0 ? -static_cast<uint64_t>(r) : r);
  if (digits.size() <= static_cast<size_t>(n.places))
    digits.insert(0, n.places + 1 - digits.size(), '0');
  std::string body = grouped(digits.substr(0, digits.size() - n.places), n.group);
  if (n.places > 0) body += n.point + digits.substr(digits.size() - n.places);

  const bool negative = r < 0;
  const std::string head = n.currency + (negative && !n.trail_minus ? "-" : "");
  const std::string tail = negative && n.trail_minus ? "-" : (n.trail_minus ? " " : "");
  const size_t used = head.size() + body.size() + tail.size();
  if (used > static_cast<size_t>(n.size)) return hashes;
  const std::string pad(n.size - used, n.fill && n.fill != ' ' ? n.fill : ' ');
  // Zeros and asterisks go between the sign and the digits; blanks go before everything.
  return n.fill && n.fill != ' ' ? head + pad + body + tail : pad + head + body + tail;
}

double read_number(std::string_view text, const Number& n) {
  return try_read_number(text, n).value_or(0);
}

std::optional<double> try_read_number(std::string_view text, const Number& n) {
  std::string t(text);
  if (!n.currency.empty())
    if (const size_t at = t.find(n.currency); at != std::string::npos)
      t.erase(at, n.currency.size());
  // The grouping character is skipped unless it is also the decimal point of this picture.
  const bool point_is_decimal = n.places > 0 || n.group != n.point;
  std::string clean;
  bool negative = false, point = false, digit = false;
  for (const char c : t) {
    if (c >= '0' && c <= '9') {
      clean += c;
      digit = true;
    } else if (c == n.point && point_is_decimal && !point) {
      clean += '.';
      point = true;
    } else if (c == '-' && !negative) {
      negative = true;
    } else if (c != ' ' && c != '*' && !(n.group && c == n.group)) {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const double v = std::strtod(clean.c_str(), nullptr);
  return negative ? -v : v;
}

}  // namespace rt::pic
