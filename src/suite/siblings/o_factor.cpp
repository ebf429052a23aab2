/*
 * Reads a currency's factor, giving 1.0 for a blank or unknown code or a factor not above zero.
 */
#include "platform/rt/text.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables/catalogs.h"

double O_FACTOR(std::string_view moneda) {
  thread_local db::Table<MNDRecord> t;
  t.clear();
  t.MONEDA = rt::upper(rt::trim(moneda));
  if (t.MONEDA.empty() || !t.get(t.MNDLLAVE) || t.FACTOR <= 0) return 1.0;
  return t.FACTOR;
}
