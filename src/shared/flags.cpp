/*
 * Normalises setting texts before comparing them; flag_is keeps leading blanks, so " s" matches S
 * only in social_security_indicator, which strips both ends.
 */
#include "shared/flags.h"

#include "platform/rt/text.h"

namespace shared {

bool flag_is(std::string_view value, std::string_view code) {
  return rt::upper(rt::clip(value)) == code;
}

std::string social_security_indicator(std::string_view text) {
  const std::string u = rt::upper(rt::clip(rt::left_trim(text)));
  if (u == "S") return std::string(kSocialSecurityAlways);
  if (u == "N") return "A";
  if (u == "NUNCA") return "N";
  return {};
}

}  // namespace shared
