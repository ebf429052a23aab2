/*
 * Finds the first payroll period that includes a date and stores its key in the globals once a row
 * has been read, so a failure leaves them as they were.
 */
#include "suite/siblings/periods.h"

#include "suite/siblings/sql_literal.h"
#include "suite/globals.h"
#include "suite/tables/payroll.h"

bool O_PERIODOS(rt::Date date, int, int) {
  if (date <= 0) return false;
  suite::Globals& g = suite::glo();
  const std::string day = kllq::date_literal(date);
  std::string sql =
      "SELECT * FROM CPR WHERE CPR.F_INICIAL <= " + day + " AND CPR.F_FINAL >= " + day;
  // With just one of the two set, neither narrows the search.
  if (!g.TIPO_NOM.empty() && !g.CLASE_NOM.empty()) {
    sql += " AND CPR.TIPO_NOM = " + FNSQLFMT(g.TIPO_NOM.text());
    sql += " AND CPR.CLASE_NOM = " + FNSQLFMT(g.CLASE_NOM.text());
  }
  sql += " ORDER BY CPR.TIPO_NOM, CPR.CLASE_NOM, CPR.ANO, CPR.MES, CPR.PERIODO";
  db::Table<CPRRecord> t;
  if (!t.sql(sql) || !t.next()) return false;
  g.ANO = t.ANO.text();
  g.MES = t.MES.text();
  g.PRD = t.PERIODO.text();
  return true;
}
