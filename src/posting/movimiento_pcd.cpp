// The loan's movements per payroll period (PCD): the line is credited to the movement of the
// settlement's period, then each movement opens with the balance the one before closed with.
#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// Selects the loan by employee, class and number, without payroll type or period, so balances sees
// its movements across all periods. The joiner varies only the spelling of AND between statement
// and trace.
std::string loan_where(const char* joiner) {
  return " PCD.EMPLEADO = " + FNSQLFMT(MSP.EMPLEADO.text()) + joiner +
         " PCD.CLASE_PRE = " + FNSQLFMT(MSP.CLASE_PRE.text()) + joiner +
         " PCD.N_PRESTAMO = " + FNSQLFMT(MSP.N_PRESTAMO.text());
}

void trace_movement(Run& r, const std::string& head, const PCDRecord& p) {
  r.traced([&] {
    return head + MSP.EMPLEADO.text() + " MSP:N_PRESTAMO " + MSP.N_PRESTAMO.text() + " PERIODO " +
           r.doc.ANO + r.doc.MES + r.doc.PERIODO + " PCD:Vlr_Dbt " + number_text(p.VLR_DBT) +
           " PCD:Vlr_Crd " + number_text(p.VLR_CRD) + " PCD:Vlr_Int " + number_text(p.VLR_INT);
  });
}

// Adds the line's value to the period's movement, or creates that movement with the value as its
// only credit.
bool credit(Run& r) {
  db::Table<PCDRecord> pcd;
  pcd.clear();
  pcd.TIPO_NOM = EMP.TIPO_NOM.text();
  pcd.CLASE_NOM = EMP.CLASE_NOM.text();
  pcd.EMPLEADO = MSP.EMPLEADO.text();
  pcd.N_PRESTAMO = MSP.N_PRESTAMO.text();
  pcd.ANO_PRO = r.doc.ANO;
  pcd.MES_PRO = r.doc.MES;
  pcd.PERIODO = r.doc.PERIODO;
  // The seven fields set above must be filled before this lookup. The loan class is not among them
  // and is set only on a new row.
  if (!pcd.get(pcd.PCDLLAVE)) {
    pcd.CLASE_PRE = MSP.CLASE_PRE.text();
    pcd.REL_SINDICAL = EMP.REL_SINDICAL.text();
    pcd.MARCA = "";
    pcd.VLR_DBT = 0;
    pcd.VLR_CRD = LQD.VALOR.value();
    pcd.VLR_INT = 0;
    trace_movement(r, " CREANDO PCD MSP:EMPLEADO ", pcd);
    if (!pcd.add()) return write_failed(r, pcd, "ERROR MODIFICAR PCD");
    return journal_added(r, pcd);
  }
  // Taken before the credit changes, since the journal needs the old values. With a credit of 100
  // and a line of 50, the image keeps 100 and the row is written with 150.
  const std::string before = before_image(pcd);
  pcd.VLR_CRD += LQD.VALOR.value();
  trace_movement(r, " PUT PCD MSP:EMPLEADO ", pcd);
  if (!pcd.put()) return write_failed(r, pcd, "ERROR MODIFICAR PCD");
  return journal_changed(r, pcd, before);
}

// Carries each closing balance into the next opening. If the first row opens at 1000 with a credit
// of 200, it closes at 800; a second row opening at 1000 is corrected to 800 and, with a credit of
// 150, closes at 650.
bool balances(Run& r) {
  db::Table<PCDRecord> pcd;
  const std::string statement = " SELECT * FROM PCD  WHERE " + loan_where(" and ") +
                                " ORDER BY PCD.TIPO_NOM,PCD.CLASE_NOM,PCD.ANO_PRO,PCD.MES_PRO,"
                                "PCD.PERIODO";
  if (!pcd.sql(statement)) return write_failed(r, pcd, " PCD " + statement);
  bool first = true;
  double closing = 0;
  PCDRecord last;
  while (pcd.next()) {
    // The first row keeps its opening balance, as nothing precedes it. Rows that already agree are
    // neither written nor journalled.
    if (!first && pcd.SLD_INI != closing) {
      const std::string before = before_image(pcd);
      pcd.SLD_INI = closing;
      if (!pcd.put()) return write_failed(r, pcd, " PCD ");
      if (!journal_changed(r, pcd, before)) return false;
    }
    first = false;
    // Uses the opening balance as just corrected, so a change reaches all later rows. Interest
    // takes no part.
    closing = pcd.SLD_INI + pcd.VLR_DBT - pcd.VLR_CRD;
    last = pcd;
  }
  // next() also returns false on an error, so the code tells a failed read from the end of the
  // rows.
  if (pcd.error_code() != db::kOk && pcd.error_code() != db::kNoRecord)
    return write_failed(r, pcd, " PCD " + statement);
  r.traced([&] {
    return " NUEVO SALDO PCD Pcd:Sld_ini " + number_text(last.SLD_INI) + " saldoFin$ " +
           number_text(closing) + " Pcd:Vlr_dbt " + number_text(last.VLR_DBT) + " Pcd:Vlr_crd " +
           number_text(last.VLR_CRD);
  });
  return true;
}

}  // namespace

bool movimiento_pcd(Run& r) {
  // The count of the loan's movements only ever reached the trace.
  r.traced([&] { return " FILTRO COUNT PCD  SELECT * FROM PCD  WHERE " + loan_where(" AND "); });
  // The credit must be stored first, because balances reads the movements back from the table.
  return credit(r) && balances(r);
}

}  // namespace posting::lines
