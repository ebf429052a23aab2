/*
 * Reads a setting through LEERVSV; key and suffix are joined with no separator added.
 */
#include "shared/shared_settings.h"

#include "suite/siblings/user_variables.h"

namespace shared {

std::string setting(const SharedSetting& s, std::string_view suffix) {
  return LEERVSV(std::string(s.key) + std::string(suffix), 0, s.description, s.type,
                 s.default_value);
}

}  // namespace shared
