/*
 * Loads the current employee's salary row into HSL, the one EMP.CNSHSL numbers or else the latest
 * by start date, returning 0 when found and 1 otherwise.
 */
#include "suite/siblings/salary_history.h"

#include "suite/siblings/sql_literal.h"
#include "suite/tables/employees.h"

uint8_t O_CNSHSL() {
  HSL.clear();
  if (EMP.EMPLEADO.empty()) return 1;
  std::string sql = "SELECT * FROM HSL WHERE HSL.EMPLEADO = ?";
  db::Args args = {EMP.EMPLEADO.text()};
  if (EMP.CNSHSL > 0) {
    sql += " AND HSL.CNSHSL = ?";
    args.emplace_back(EMP.CNSHSL.value());
  }
  if (HSL.sql(sql + " ORDER BY HSL.F_INICIO DESC, HSL.CNSHSL DESC", args) && HSL.next()) return 0;
  HSL.clear();
  return 1;
}
