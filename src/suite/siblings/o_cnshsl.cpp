#include "suite/siblings/salary_history.h"

#include "suite/siblings/sql_literal.h"
#include "suite/tables/employees.h"

uint8_t O_CNSHSL() {
  const std::string employee = FNSQLFMT(EMP.EMPLEADO.text());
  HSL.clear();
  if (EMP.EMPLEADO.empty() || kllq::last_literal_refused()) return 1;
  std::string sql = "SELECT * FROM HSL WHERE HSL.EMPLEADO = " + employee;
  if (EMP.CNSHSL > 0) sql += " AND HSL.CNSHSL = " + std::to_string(EMP.CNSHSL.value());
  if (HSL.sql(sql + " ORDER BY HSL.F_INICIO DESC, HSL.CNSHSL DESC") && HSL.next()) return 0;
  HSL.clear();
  return 1;
}
