/*
 * Keeps one process-wide copy of the user variables: a call with flag 1 reads the whole table and
 * swaps the result in under a mutex, and readers get a copy of their own.
 */
#include <mutex>

#include "suite/siblings/user_variables.h"
#include "suite/tables/user_variables.h"

namespace {

struct Loaded {
  std::mutex mu;
  std::vector<kllq::UserVariable> rows;
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

}  // namespace

int O_CARGARVSV(int flag) {
  if (flag != 1) return 0;
  db::Table<VSVRecord> t;
  if (!t.sql("SELECT * FROM VSV ORDER BY VSV.IDVARIABLE, VSV.RELACION, VSV.ARGUMENTO")) return -1;
  // Filled aside, so a read that fails midway returns -1 and leaves the earlier list in place.
  std::vector<kllq::UserVariable> rows;
  while (t.next())
    rows.push_back({t.IDVARIABLE.text(), t.RELACION.text(), t.ARGUMENTO.text(), t.DATO.text()});
  if (t.error_code() != db::kOk && t.error_code() != db::kNoRecord) return -1;
  std::lock_guard lock(loaded().mu);
  loaded().rows = std::move(rows);
  return static_cast<int>(loaded().rows.size());
}

namespace kllq {

std::vector<UserVariable> loaded_user_variables() {
  std::lock_guard lock(loaded().mu);
  return loaded().rows;
}

}  // namespace kllq
