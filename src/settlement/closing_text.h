#pragma once
// How the closing steps write dates and codes into their log lines and compare switches.
#include <string>
#include <string_view>

#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"

namespace computation {

inline std::string d6(rt::Date d) {
  return rt::format(d, "@d6.");
}
inline std::string up(std::string_view s) {
  return rt::upper(rt::trim(s));
}

}  // namespace computation
