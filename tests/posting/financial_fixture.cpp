/*
 * Sets up and runs postings whose financial steps write to the database, and gives the tests short
 * ways to read the result. SetUp fixes the clock and adds the bank data, run and run_one post with
 * the shared steps, and text and number query what was written. The expected keys are built from
 * the same clock, so they hold only after SetUp.
 */
#include "posting/financial_fixture.h"

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace postingtest {

// Copies the current settlement and line from the global LQE and LQD buffers, so both must be
// loaded. MCN is cleared first, or fields not set here would keep values of the line before. With
// write_lines off it succeeds and writes nothing.
bool FinancialTestSteps::line_accounting(posting::Run& r) {
  if (write_lines) {
    MCN.clear();
    MCN.COMPANIA = fixture::kCompany;
    MCN.EMPLEADO = LQE.EMPLEADO.text();
    MCN.CONCEPTO = LQD.CONCEPTO.text();
    MCN.COD_CONTABLE = "510506";
    MCN.TIPO = "DB";
    MCN.VALOR = r.line_value;
    MCN.DOCTO_REF = r.doc.DOCTO_REF;
    MCN.ANO = r.doc.CPCANO;
    MCN.MES = r.doc.CPCMES;
    MCN.ANO_N = r.doc.ANO;
    MCN.MES_N = r.doc.MES;
    MCN.PERIODO_N = r.doc.PERIODO;
    MCN.TIPO_NOM = LQE.TIPO_NOM.text();
    MCN.CLASE_NOM = LQE.CLASE_NOM.text();
    MCN.CNSLQE = LQE.CNS;
    if (!MCN.add()) return false;
  }
  return true;
}

// A failed stored procedure returns before the base class is called.
bool FinancialTestSteps::voucher(posting::Run& r) {
  if (via_procedure && !r.steps().stored_procedure(r)) return false;
  return RecordingSteps::voucher(r);
}

bool FinancialTestSteps::financial(posting::Run& r) {
  // Noted before the work, so a period whose posting fails is in the list too.
  periods.push_back(GLO.TIPO_NOM.text() + GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text());
  return area->financial(r) && RecordingSteps::financial(r);
}

void FinancialTest::SetUp() {
  PostingTest::SetUp();
  // A skip in the base SetUp returns only from that function, so it has to be checked again here.
  if (IsSkipped()) return;
  static int test = 0;
  // Each test's clock is ahead of every key the process made before it: 8:00 is 2,880,000
  // hundredths after midnight.
  clock = 2880000 + 10000 * ++test;
  rt::fix_clock(clock + 1);  // the run time counts from 1
  GLO.USUARIO = "ANA";
  GLO.IDSEDE = "S1";
  GLO.GRUPO = "G1";
  variable("Kllg:NativaMCH", "1", "Numerica");
  fixture::set_payables_imputation();
  // The bank payment form of the fixture's payment form, and its account.
  exec(
      "INSERT INTO FPF (FORMAPAGO, DESCRIPCION, TIPO_PAGO, BANCO_C, SUCURSAL_C, CTA_BCO_C) "
      "VALUES ('BANCO1', 'Transferencia', 'S', '07', '001', '123456')");
  exec(
      "INSERT INTO BCT (BANCO, SUCURSAL, CTA_BCO, COMPANIA, COD_CONTABLE) VALUES "
      "('07', '001', '123456', 'CIA1', '111005')");
  variable(std::string("Daca:FormaPago") + fixture::kPaymentForm, "BANCO1");
}

void FinancialTest::TearDown() {
  rt::fix_clock(0);
  PostingTest::TearDown();
}

bool FinancialTest::run(const std::string& scope) {
  return post_with(fsteps, scope);
}

// Loads the settlement into the global LQE buffer before posting it alone. EXPECT reports a
// missing record without stopping, as ASSERT cannot be used in a function that returns bool.
bool FinancialTest::run_one(int cns) {
  LQE.clear();
  LQE.CNS = cns;
  EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
  return run("Particular");
}

std::string FinancialTest::text(const std::string& sql) {
  // No row and an empty text both give "".
  return db::scalar(sql).value_or("");
}

double FinancialTest::number(const std::string& sql) {
  return db::scalar_number(sql);
}

// In the first test key(1) ends in 2890001, the time SetUp fixed.
std::string FinancialTest::key(int n) const {
  return "CIA1#S1###2026#03#20#" + std::to_string(clock + n);
}

}  // namespace postingtest
