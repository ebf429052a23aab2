/*
 * Gives back the code it was handed, trimmed and cut to 20 characters.
 */
#include "platform/rt/text.h"
#include "suite/siblings/kllga.h"

std::string O_BUSCARTERCERO(std::string_view nit, std::string_view) {
  return rt::cut(rt::trim(nit), 20);
}
