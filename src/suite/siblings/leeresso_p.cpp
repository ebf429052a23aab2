/*
 * Looks up the value stored for a year and class, giving 0 when there is no row.
 */
#include "platform/rt/text.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables/social_security.h"

double LEERESSO_P(int ano, std::string_view clase) {
  thread_local db::Table<ESSORecord> t;
  t.clear();
  t.ANO = ano;
  t.CLASE = rt::upper(rt::trim(clase));
  return t.get(t.ESSOLLAVE) ? t.VALOR.value() : 0.0;
}
