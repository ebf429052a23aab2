/*
 * Reads user variables through LEERVSV for the runs declared as their readers, and shapes the text
 * into the values that fill() stores.
 */
#include "shared/run_variables.h"

#include <stdexcept>

#include "platform/rt/text.h"
#include "suite/siblings/user_variables.h"

namespace shared {

std::string read(const RunVariable& v, Reader who, std::string_view suffix) {
  // The readers are bits: kPostingAndReversal is 2 | 4 = 6, so kAuthorisation gives 6 & 1 = 0 and
  // throws before LEERVSV is called.
  if ((v.readers & who) == 0)
    throw std::logic_error("variable " + std::string(v.key) + " not declared for this run");
  return LEERVSV(std::string(v.key) + std::string(suffix), 0, v.description, v.type,
                 v.default_value);
}

std::string shaped_text(std::string value, Shape shape, std::size_t width) {
  switch (shape) {
    case Shape::Trimmed:
      return rt::trim(value);
    case Shape::FirstCharacter:
      return rt::sub(value, 1, 1);
    case Shape::Cut:
      return rt::cut(value, width);
    default:
      return value;
  }
}

double shaped_number(const std::string& value) {
  return rt::to_number(value);
}

bool shaped_flag(const std::string& value, Shape shape) {
  if (shape == Shape::FirstIsS) return !value.empty() && rt::upper(rt::sub(value, 1, 1)) == "S";
  return rt::to_number(value) != 0;
}

}  // namespace shared
