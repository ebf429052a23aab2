#pragma once
// Fixed-width answers: a text cut or padded with blanks to a number of characters.
#include <string>
#include <string_view>

#include "platform/rt/text.h"

namespace sib {

inline std::string fit(std::string_view s, size_t chars) {
  std::string t = rt::cut(s, chars);
  t.append(chars - rt::length(t), ' ');
  return t;
}

// A value longer than the field can hold matches no row: a lookup must not find the row of
// the value's first characters.
inline bool fits(const std::string& value, size_t capacity) {
  return rt::length(value) <= capacity;
}

}  // namespace sib
