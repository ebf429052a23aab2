#pragma once
// The one-letter flags of settings and rows ("S", "N", "R", ...) and the codes they map to.
#include <string>
#include <string_view>

namespace shared {

// The flag, trailing blanks removed and in any case, is `code` (an upper-case letter or word).
bool flag_is(std::string_view value, std::string_view code);

// LQE:INDAFECTSS for a setting's text: "S" 'S' (always), "N" 'A' (at the closing), "NUNCA" 'N'
// (never), in any case and blanks around; anything else none (empty).
std::string social_security_indicator(std::string_view text);
inline constexpr std::string_view kSocialSecurityAlways = "S";

}  // namespace shared
