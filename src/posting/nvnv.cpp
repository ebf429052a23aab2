// NVNV: the line handed to the employee's collective agreement as a payroll novelty of the
// agreement's period that overlaps the settlement's payroll period.
#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/structure_columns.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// The agreement's first period that overlaps the payroll period, into cpv.
bool overlapping_period(Run& r, db::Table<CPVRecord>& cpv, bool& found) {
  found = false;
  const std::string statement =
      "Select * from CPV  WHERE  CPV.CONVENIO = ? ORDER BY CPV.ANO,CPV.MES,CPV.PERIODO";
  const db::Args args = {EMPV.CONVENIO.text()};
  if (!r.sql(cpv, statement, args)) return false;
  while (cpv.next()) {
    if (cpv.F_INICIAL > r.payroll_end) break;
    if (cpv.F_FINAL <= r.payroll_start || cpv.F_INICIAL >= r.payroll_end) continue;
    found = true;
    return true;
  }
  if (cpv.error_code() != db::kOk && cpv.error_code() != db::kNoRecord)
    return r.failed_call(cpv, db::with_values(statement, args));
  return true;
}

}  // namespace

bool nvnv(Run& r, const ConceptSettings& c) {
  if (c.PasarNVNV.empty() || rt::upper(c.PasarNVNV) == "N") return true;
  const std::string statement =
      "Select * from EMPV  WHERE  EMPV.EMPLEADO = ? AND  EMPV.ESTADO = " + FNSQLFMT(" ") +
      " ORDER BY EMPV.F_INI";
  const db::Args args = {LQE.EMPLEADO.text()};
  if (!r.sql(EMPV, statement, args)) return false;
  if (!EMPV.next())
    return EMPV.error_code() == db::kNoRecord ||
           r.failed_call(EMPV, db::with_values(statement, args));
  db::Table<CPVRecord> cpv;
  bool found = false;
  if (!overlapping_period(r, cpv, found)) return false;
  if (!found) return true;

  NVNV.clear();
  NVNV.CONVENIO = EMPV.CONVENIO.text();
  NVNV.ANO = cpv.ANO.text();
  NVNV.MES = cpv.MES.text();
  NVNV.PERIODO = cpv.PERIODO.text();
  NVNV.EMPLEADO = EMPV.EMPLEADO.text();
  NVNV.CONCEPTO = LQD.CONCEPTO.text();
  NVNV.HORAS = LQD.HORAS.value();
  NVNV.VALOR = r.line_value;
  NVNV.F_INICIAL = cpv.F_INICIAL.value();
  NVNV.F_FINAL = cpv.F_INICIAL.value();
  NVNV.ESTADO = "2";
  for (const char* name : shared::kStructureColumns) {
    db::Field* to = NVNV.field(name);
    const db::Field* from = EMPV.field(name);
    if (to && from) to->copy_from(*from);
  }
  // The run's day and clock, each key unique in the process; a key another process took
  // is tried again a bounded number of times.
  if (!run::add_with_clock_key(
          NVNV, [](const run::Stamp& s) { NVNV.CNSNVNV = s.ymd() + s.clock(); }, r.ctx()))
    return write_failed(r, NVNV, "NVNV " + NVNV.EMPLEADO.text() + " " + NVNV.CONCEPTO.text());
  return journal_added(r, NVNV);
}

}  // namespace posting::lines
