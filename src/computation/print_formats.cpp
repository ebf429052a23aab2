// The print formats built into the module, found by plain name.
#include <array>
#include <cctype>

#include "computation/format_printing.h"
#include "platform/rt/text.h"

namespace computation {

// Defined in settlement_format.cpp; declared here because the table below needs its address.
void print_settlement_format();

namespace {

struct Entry {
  const char* name;
  void (*print)();
};
// A further format needs its entry here and the array size raised with it.
constexpr std::array<Entry, 1> kFormats = {{{kSettlementFormat, print_settlement_format}}};

}  // namespace

// The loop reads unsigned char because isalnum is undefined for negative values, which accented
// bytes can give as plain char.
bool is_plain_format_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

// Trims before checking, so padding is not refused. Either the function or the error text is
// filled.
FoundFormat find_print_format(std::string_view name) {
  const std::string n = rt::trim(name);
  if (!is_plain_format_name(n))
    return {{},
            "El nombre del formato de impresion \"" + n +
                "\" no es valido: solo letras, digitos y '_'"};
  for (const Entry& e : kFormats)
    if (rt::same_name(n, e.name)) return {e.print, {}};
  return {{}, "Formato de Impresion no encontrado " + n};
}

}  // namespace computation
