/*
 * Looks up single concept variables directly in the database, and separately loads whole lists of
 * variables and groupings into memory shared by the process. VARCPTGEN does not consult the loaded
 * lists. Each load reads all its rows before taking the lock, so readers wait only for the swap
 * and a failed load leaves the previous list in place.
 */
#include "suite/siblings/concept_variables.h"

#include <mutex>

#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/tables/concept_variables.h"

namespace {

// One mutex guards both lists.
struct Loaded {
  std::mutex mu;
  std::vector<kllq::ConceptVariable> variables;
  std::vector<kllq::ConceptGrouping> groupings;
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

}  // namespace

std::string VARCPTGEN(std::string_view concept_code, std::string_view none, std::string_view,
                      std::string_view variable, int) {
  thread_local db::Table<CVRRecord> t;
  const std::string code = rt::clip(concept_code);
  const std::string name = rt::trim(variable);
  // Text too long for its column can match no row, so it is turned away before it reaches the
  // buffer.
  if (name.empty() || !sib::fits(code, t.CONCEPTO.capacity()) ||
      !sib::fits(name, t.VARIABLE.capacity()))
    return std::string(none);
  t.clear();
  t.CONCEPTO = code;
  t.VARIABLE = name;
  bool found = t.get(t.CVRLLAVE);
  // The keyed read needs the name as stored; this second search ignores case. If several names
  // differ only in case, the first in order wins.
  if (!found) {
    const std::string c = FNSQLFMT(code);
    // The flag tells of the latest literal only, so it is read before the next one is built.
    const bool bad_code = kllq::last_literal_refused();
    const std::string v = FNSQLFMT(rt::upper(name));
    if (bad_code || kllq::last_literal_refused()) return std::string(none);
    found = t.sql("SELECT * FROM CVR WHERE CONCEPTO = " + c + " AND RTRIM(UPPER(VARIABLE)) = " + v +
                  " ORDER BY VARIABLE") &&
            t.next();
  }
  if (!found || t.VALOR.empty()) return std::string(none);
  return t.VALOR.text();
}

int O_CARGARCVR(std::string_view kind) {
  db::Table<CVRRecord> t;
  // Just the first character decides the kind.
  const std::string k = rt::clip(kind).substr(0, 1);
  std::string sql = "SELECT * FROM CVR";
  if (k == "1" || k == "2" || k == "3") sql += " WHERE TIPO_CARGA IN (' ', " + FNSQLFMT(k) + ")";
  sql += " ORDER BY CONCEPTO, VARIABLE";
  if (!t.sql(sql)) return -1;
  std::vector<kllq::ConceptVariable> rows;
  while (t.next()) rows.push_back({t.CONCEPTO.text(), t.VARIABLE.text(), t.VALOR.text()});
  // The loop also ends when a read fails. Only a normal end may replace the list, or a partial one
  // would pass for complete.
  if (t.error_code() != db::kOk && t.error_code() != db::kNoRecord) return -1;
  std::lock_guard lock(loaded().mu);
  loaded().variables = std::move(rows);
  // Zero means the table gave no rows, which differs from the -1 of a failure.
  return static_cast<int>(loaded().variables.size());
}

int O_CARGARCAD() {
  db::Table<CADRecord> t;
  if (!t.sql("SELECT * FROM CAD ORDER BY AGRUPACION, CONCEPTO")) return -1;
  std::vector<kllq::ConceptGrouping> rows;
  while (t.next()) rows.push_back({t.AGRUPACION.text(), t.CONCEPTO.text(), t.Porcent.value()});
  if (t.error_code() != db::kOk && t.error_code() != db::kNoRecord) return -1;
  std::lock_guard lock(loaded().mu);
  loaded().groupings = std::move(rows);
  return static_cast<int>(loaded().groupings.size());
}

namespace kllq {

std::vector<ConceptVariable> loaded_concept_variables() {
  // The lock is held while the copy is made, so a load on another thread cannot change the list
  // halfway.
  std::lock_guard lock(loaded().mu);
  return loaded().variables;
}

std::vector<ConceptGrouping> loaded_concept_groupings() {
  std::lock_guard lock(loaded().mu);
  return loaded().groupings;
}

void forget_loaded_lists() {
  std::lock_guard lock(loaded().mu);
  loaded().variables.clear();
  loaded().groupings.clear();
}

}  // namespace kllq
