// DACA:CANC_MSP_AXE: every open allowance and loan of the employee is marked fully paid. Row
// by row, so that each one's amount before is kept for the reversal.
#include "posting/line_procedures.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// Walks the rows of the statement and sets each one paid.
template <class T, class Pay>
bool pay_all(Run& r, T& t, const std::string& what, const std::string& statement, Pay pay) {
  r.traced([&] { return what + statement; });
  if (!t.sql(statement)) return write_failed(r, t, what + statement);
  while (t.next()) {
    const std::string before = before_image(t);
    pay(t);
    if (!t.put()) return write_failed(r, t, what);
    if (!journal_changed(r, t, before)) return false;
  }
  if (t.error_code() != db::kOk && t.error_code() != db::kNoRecord)
    return write_failed(r, t, what + statement);
  return true;
}

}  // namespace

bool cancela_msp_axe(Run& r) {
  const std::string employee = FNSQLFMT(EMP.EMPLEADO.text());
  db::Table<AXERecord> axe;
  db::Table<MSPRecord> msp;
  return pay_all(r, axe, " UPDATE AXE ",
                 "SELECT * FROM AXE  WHERE  AXE.EMPLEADO = " + employee + " AND " +
                     " AXE.MONTO > AXE.ACUMULADO",
                 [](AXERecord& a) { a.ACUMULADO = a.MONTO.value(); }) &&
         pay_all(r, msp, " UPDATE MSP ",
                 "SELECT * FROM MSP  WHERE  MSP.EMPLEADO = " + employee + " AND " +
                     " MSP.MONTO_T > MSP.ACUM_PAG",
                 [](MSPRecord& m) { m.ACUM_PAG = m.MONTO_T.value(); });
}

}  // namespace posting::lines
