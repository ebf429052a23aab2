/*
 * Text is handled here as UTF-8 bytes but measured in characters. Cutting, padding and searching
 * turn character counts into byte offsets through utf8::offset and back through length, so a
 * sequence is not split. Case mapping decodes one character at a time, while name comparison works
 * on bare bytes and touches ASCII letters only. The Latin-1 pair shares one table for 0x80 to
 * 0x9F, read by index in one direction and searched in the other. No function keeps state between
 * calls.
 */
#include "platform/rt/text.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/rt/utf8.h"

namespace rt {
namespace {

// Windows-1252 characters at 0x80..0x9F; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value so that they survive a round trip.
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t to_upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // Accented letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the division
  // sign and has no capital; 0xDF and 0xFF fall outside the range and stay as they are.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

char32_t to_lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// f maps one code point to one code point, so the character count is kept although the byte count
// may change.
template <class F>
std::string map_chars(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Most text is ASCII: a character that maps to ASCII needs no decoding.
    if (b < 0x80) {
      if (const char32_t c = f(b); c < 0x80) {
        out += static_cast<char>(c);
        ++i;
        continue;
      }
    }
    const size_t n = utf8::step(s, i);
    // A step of one byte on a value from 0x80 up is how utf8::step reports an invalid byte;
    // decoding it would replace it with 0xFFFD and lose the original.
    if (n == 1 && b >= 0x80)
      out += s[i];  // an invalid byte is kept as it is
    else
      utf8::append(out, f(utf8::decode(s, i)));
    i += n;
  }
  return out;
}

// The result points into the caller's text and lives only as long as that does. Text of blanks
// alone gives an empty view.
std::string_view clip_view(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

std::string clip(std::string_view s) {
  return std::string(clip_view(s));
}

std::string left_trim(std::string_view s) {
  const size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string{} : std::string(s.substr(start));
}

std::string trim(std::string_view s) {
  return left_trim(clip_view(s));
}

std::string upper(std::string_view s) {
  return map_chars(s, to_upper);
}
std::string lower(std::string_view s) {
  return map_chars(s, to_lower);
}

size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += utf8::step(s, i)) ++n;
  return n;
}

std::string sub(std::string_view s, int start, int len) {
  // Positions before the first character hold nothing: sub("ABC", 0, 2) is "A".
  int64_t from = start, to = static_cast<int64_t>(start) + len;
  // The end was computed from the unclamped start, so positions before 1 use up part of len: start
  // 0 and len 2 give the range 1 up to 2, one character. The 64-bit sum cannot overflow.
  from = std::max<int64_t>(from, 1);
  if (len <= 0 || to <= from) return {};
  const size_t b = utf8::offset(s, static_cast<size_t>(from - 1));
  // The second offset is counted from b, not from the start of s, so b has to be added back.
  const size_t e = b + utf8::offset(s.substr(b), static_cast<size_t>(to - from));
  return std::string(s.substr(b, e - b));
}

std::string left(std::string_view s, int len) {
  // Leading blanks go before the cut, so they take no room: "  AB" in 4 gives "AB  ". A len of
  // zero or less gives an empty text.
  std::string t = cut(left_trim(s), std::max(len, 0));
  t.append(std::max<int64_t>(len - static_cast<int64_t>(length(t)), 0), ' ');
  return t;
}

std::string right(std::string_view s, int len) {
  std::string t = cut(clip_view(s), std::max(len, 0));
  return std::string(std::max<int64_t>(len - static_cast<int64_t>(length(t)), 0), ' ') + t;
}

std::string all(std::string_view c, int n) {
  std::string out;
  if (c.empty() || n <= 0) return out;
  // The last round may take only part of c: "AB" to 5 characters takes 2, 2 and 1 and gives
  // "ABABA".
  for (size_t have = 0; have < static_cast<size_t>(n);) {
    const size_t take = std::min(length(c), static_cast<size_t>(n) - have);
    out += cut(c, take);
    have += take;
  }
  return out;
}

std::string cut(std::string_view s, size_t chars) {
  return std::string(s.substr(0, utf8::offset(s, chars)));
}

int instring(std::string_view needle, std::string_view s, int start) {
  if (needle.empty()) return 0;
  const size_t from = utf8::offset(s, static_cast<size_t>(std::max(start, 1) - 1));
  const size_t at = s.find(needle, from);
  if (at == std::string_view::npos) return 0;
  // find works in bytes, so the characters before the hit are counted: "B" in "ÑB" is found at
  // byte 2, with one character before it, and gives 2.
  return static_cast<int>(length(s.substr(0, at))) + 1;
}

double to_number(std::string_view s) {
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  double value = 0, scale = 1;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      // Digits gather as one whole number and scale records the decimals: "-12.50x" reaches 1250
      // and 100, stops at the x and gives -12.5.
      value = value * 10 + (c - '0');
      if (point) scale *= 10;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const double v = value / scale;
  return negative ? -v : v;
}

bool equal_clipped(std::string_view a, std::string_view b) {
  return clip_view(a) == clip_view(b);
}

std::string to_text(double value) {
  if (value == 0) return "0";  // also for -0
  // Whole numbers below 1e15 print all their digits; larger ones take the general form below,
  // where 1e15 reads "1e+15". Its 15 digits also hide binary rounding, so 0.1 + 0.2 shows "0.3".
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return fmt::format("{:.0f}", value);
  return fmt::format("{:.15g}", value);
}

std::string to_latin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); i += utf8::step(utf8, i)) {
    const char32_t cp = utf8::decode(utf8, i);
    char byte = '?';
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      byte = static_cast<char>(cp);
    } else if (cp >= 0x80 && cp <= 0x9F) {
      // A control whose byte the table gives to another character stays '?', since reading that
      // byte back would yield the other character.
      if (kCp1252[cp - 0x80] == 0) byte = static_cast<char>(cp);
    } else {
      // The zero entries cannot match, because cp is at least 0x100 here. 0x20AC is found at index
      // 0 and becomes byte 0x80.
      const auto* hit = std::find(std::begin(kCp1252), std::end(kCp1252), cp);
      if (hit != std::end(kCp1252)) byte = static_cast<char>(0x80 + (hit - std::begin(kCp1252)));
    }
    out += byte;
  }
  return out;
}

std::string from_latin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 4);
  for (const char ch : latin1) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t cp = b >= 0x80 && b <= 0x9F && kCp1252[b - 0x80] ? kCp1252[b - 0x80] : b;
    utf8::append(out, cp);
  }
  return out;
}

namespace {

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

}  // namespace

// Bytes from 0x80 up must match exactly, so names that differ in the case of an accented letter
// are different, unlike texts compared through upper.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

std::string name_key(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

}  // namespace rt
