// buscar_prdsgte: the open payroll period of final settlements in the month after the
// accumulation period, which receives the reversed accumulations.
#include <fmt/format.h>

#include "platform/rt/text.h"
#include "reversal/run_steps.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {

// Needs r.ANO and r.MES from set_periods() and the settlement's employee in EMP. PERSGT is filled
// only when a period is found.
bool buscar_prdsgte(Run& r) {
  // Emptied before the setting is asked, so a reversal that does not go into the next period
  // leaves no period behind.
  r.LQACU.clear();
  r.ANOSGT.clear();
  r.MESSGT.clear();
  r.PERSGT.clear();
  // Only the reversal into the next period needs it.
  if (!r.settings.reverse_accumulations()) return true;
  int year = static_cast<int>(rt::to_number(r.ANO));
  // An accumulation period of 2023/12 gives month 13, which turns into month 01 of 2024, so the
  // query asks for 202401.
  int month = static_cast<int>(rt::to_number(r.MES)) + 1;
  if (month > 12) {
    month = 1;
    ++year;
  }
  r.ANOSGT = fmt::format("{:04}", year);
  r.MESSGT = fmt::format("{:02}", month);
  db::Table<CPRRecord> cpr;
  const std::string statement =
      "SELECT * FROM CPR  WHERE CPR.TIPO_NOM   =  " + FNSQLFMT(EMP.TIPO_NOM.text()) + " AND " +
      "CPR.CLASE_NOM  =  " + FNSQLFMT(EMP.CLASE_NOM.text()) + " AND " +
      "CPR.ESTADO     =  " + FNSQLFMT(" ") + " AND " + "CPR.TIPOPERIODO IN(" + FNSQLFMT("D") +
      ") AND " + "CPR.ANO " + r.join + " CPR.MES = " + FNSQLFMT(r.ANOSGT + r.MESSGT) +
      " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
  if (!r.sql(cpr, statement)) return false;
  // Only the first row is read, and the ORDER BY makes it the lowest matching period; when there
  // is none the settlement is refused.
  if (!cpr.next()) {
    const std::string head =
        " PARA LA REVESRION DEL EMPLEADO " + Run::employee() + " Periodo SIGUIENTE No encontrado ";
    const std::string tail = "LOC:anosgt " + r.ANOSGT + " LOC:MESsgt " + r.MESSGT;
    return r.refuse(head + tail, head + "PROCESO TERMINADO " + tail, "REVISE");
  }
  r.PERSGT = rt::trim(cpr.PERIODO.text());
  r.traced([&] { return " Periodo SIGUIENTE " + r.ANOSGT + r.MESSGT + r.PERSGT; });
  return true;
}

}  // namespace reversal
