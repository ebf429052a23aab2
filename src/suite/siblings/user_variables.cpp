/*
 * Reads settings from VSV and adds a row for a key that has none. LEERVSV cuts the key to the
 * column's width, find looks it up, and a value that passes the checks is returned; otherwise the
 * caller gets its default.
 */
#include "suite/siblings/user_variables.h"

#include <cstdlib>

#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/globals.h"
#include "suite/tables/user_variables.h"

namespace {

bool is_number(const std::string& s) {
  const std::string t = rt::trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  // The whole text must be consumed: "12" passes, while "12x" stops at the x and fails.
  return end && *end == '\0';
}

// The plain variable (no relation, no argument) of the key, in the buffer.
bool find(db::Table<VSVRecord>& t, const std::string& key) {
  t.clear();
  t.IDVARIABLE = key;
  if (t.get(t.VSVLLAVE)) return true;
  // The exact key missed, so the comparison is repeated in upper case: "cmpbte:def" finds a row
  // stored as "Cmpbte:Def". The order makes the choice repeatable when several rows match.
  const std::string lit = FNSQLFMT(rt::upper(key));
  if (kllq::last_literal_refused()) return false;
  if (!t.sql("SELECT * FROM VSV WHERE RTRIM(UPPER(IDVARIABLE)) = " + lit +
             " AND RELACION = ' ' AND ARGUMENTO = ' ' ORDER BY IDVARIABLE"))
    return false;
  return t.next();
}

}  // namespace

std::string LEERVSV(std::string_view key_in, int, std::string_view description,
                    std::string_view type, std::string_view def, std::string_view,
                    std::string_view) {
  thread_local db::Table<VSVRecord> t;
  const std::string key = rt::cut(rt::trim(key_in), t.IDVARIABLE.capacity());
  // Called only to set the refusal mark; the literal itself is not used.
  FNSQLFMT(key);
  if (key.empty() || kllq::last_literal_refused()) return std::string(def);
  if (find(t, key)) {
    std::string value = t.DATO.text();
    if (value.empty()) return std::string(def);
    if (rt::upper(rt::clip(type)) == "NUMERICA" && !is_number(value)) return std::string(def);
    return value;
  }
  t.clear();
  t.IDVARIABLE = key;
  t.DESCRIPCION = description;
  t.TP_VARIABLE = type;
  t.DATO = def;
  t.DATO_DF = def;
  t.PROCESO = ZEF.PROCESO.text();
  t.add();  // another thread may have created it meanwhile: its row counts as well
  return std::string(def);
}
