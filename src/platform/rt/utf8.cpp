/*
 * UTF-8 is walked, checked, decoded and written here, with step as the single judge of what forms
 * a character. The other readers advance by its result, so they agree on boundaries. Callers of
 * step and decode must pass an index inside the text.
 */
#include "platform/rt/utf8.h"

namespace rt::utf8 {
namespace {

bool cont(std::string_view s, size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

}  // namespace

size_t step(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2.
  size_t n = b < 0x80                 ? 1
             : b >= 0xC2 && b <= 0xDF ? 2
             : b >= 0xE0 && b <= 0xEF ? 3
             : b >= 0xF0 && b <= 0xF4 ? 4
                                      : 0;
  if (n == 0) return 1;
  for (size_t k = 1; k < n; ++k)
    if (!cont(s, i + k)) return 1;
  // Reject overlong and out-of-range forms, which would decode to the wrong character.
  const auto b1 = static_cast<unsigned char>(s[i + (n > 1)]);
  // These second bytes would give, in turn, a value under 0x800, a surrogate, a value under
  // 0x10000 and one past 0x10FFFF.
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 > 0x8F))
    return 1;
  return n;
}

bool valid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = step(s, i);
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}

char32_t decode(std::string_view s, size_t i) {
  const size_t n = step(s, i);
  const auto b = static_cast<unsigned char>(s[i]);
  if (n == 1) return b < 0x80 ? b : 0xFFFD;
  // The shifted mask drops the length bits of the lead: for C3 A9 it is 0x1F, leaving 3, and 3 <<
  // 6 | 0x29 is 0xE9.
  char32_t cp = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t offset(std::string_view s, size_t n) {
  size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += step(s, i);
  return i;
}

}  // namespace rt::utf8
