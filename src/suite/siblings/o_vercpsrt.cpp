/*
 * Answers with the given account itself, trimmed and cut to 20; the other arguments have no
 * effect.
 */
#include "platform/rt/text.h"
#include "suite/siblings/kllga.h"

std::string O_VERCPSRT(std::string_view, std::string_view cuenta, std::string_view, int,
                       std::string_view, std::string_view, int, int, std::string_view, int,
                       rt::Date) {
  return rt::cut(rt::trim(cuenta), 20);
}
