// The closing steps on a small company: the accumulation row of a line in both profiles,
// the deletions by settlement, the retirement records, the affiliations and their
// novelties, the failure mark and the record of what was changed.
#include "settlement/closing_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"
#include "support/statements.h"
#include "support/table_rows.h"

namespace {

using computation::ClosingSteps;
using computation::kAuthorisation;
using computation::kPosting;
using computation::Profile;

// Counts and sums come back as a double. EXPECT_EQ against an int is still exact here because the
// values compared this way are small whole numbers; amounts and quotients are compared with
// EXPECT_DOUBLE_EQ.
double number(const std::string& sql) {
  return db::scalar_number(sql);
}
void run(const std::string& sql) {
  testsupport::exec(sql);
}

// The steps work on the global records LQE, EMP, LQD and CPT, so a test first puts the rows it
// needs there, may then change fields in memory, and calls the steps last. Results are read back
// from the tables, from the journal LQEMOV through movements(), from the log through logged() and
// from the failure count.
class ClosingStepsTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip raised inside DbTest::SetUp() returns from that function alone, so without this check
    // the lines below would go on to build a company.
    if (IsSkipped()) return;
    company = fixture::build({.employees = 2, .lines = 3});
    suite::glo().USUARIO = "ADMIN";
    suite::glo().CIAUSR = fixture::kCompany;
    VSY.clear();
    VSY.ID = 1;
    ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
    PSS.clear();
    PSS.ID = 1;
    ASSERT_TRUE(PSS.get(PSS.PSSLLAVE));
    // These two codes are what the social security steps put in, or look for in, NVS.COD_NOVEDAD:
    // the additional-period test counts 'ADI' rows and the desertion test plants a 'DES' row to be
    // removed.
    PSS.NOVED_DESERT = "DES";
    PSS.NOVED_PRDMAS = "ADI";
    ASSERT_TRUE(PSS.put());
  }

  // The settlement of the i-th employee in LQE and its employee in EMP.
  void load(int i = 1) {
    // Settlement numbers follow one another from first_settlement, so i = 2 reads first_settlement
    // + 1. EMP is found by the code LQE has just read, hence the order. Both records are read
    // anew, so whatever a test changed in them without storing it is gone after the next load().
    LQE.clear();
    LQE.CNS = company.first_settlement + i - 1;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
  }

  // Each call makes a new object, which stands for a new run with its own settings, while the
  // context, and so the log and the failure count, is shared by every object of the test.
  ClosingSteps steps(const Profile& p, computation::Settings s = {}) {
    return ClosingSteps(p, std::move(s), context);
  }

  // The lines pile up over the whole test and are not emptied between cases, so after a loop this
  // finds a text that any one of its cases wrote.
  bool logged(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The code comes from LQE as it is now, quoted for SQL, so load() has to run first.
  std::string emp() const { return "'" + LQE.EMPLEADO.text() + "'"; }
  // Counts the journal rows of the settlement now in LQE. In the conditions used below, CLASE 'A'
  // goes with a row added, 'B' with a row deleted and 'M' with a row changed, whose earlier
  // content is in ANTES.
  double movements(const std::string& cond) {
    return number("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(LQE.CNS.value()) +
                  " AND " + cond);
  }

  // The closing's context in web mode: the lines it wrote, the failures it marked.
  struct Lines : run::Log {
    explicit Lines(std::vector<std::string>& to) : to(to) {}
    void line(std::string_view t) override { to.emplace_back(t); }
    std::vector<std::string>& to;
  };
  struct Context : settlement::StepContext {
    Context(run::Context& ctx, int& failures)
        : StepContext(ctx, settlement::kRunRules), failures(failures) {}
    // The base runs first so that the steps see the failure as they would outside the test; the
    // count then shows that it was marked once and not repeatedly.
    void mark_failed() override {
      StepContext::mark_failed();
      ++failures;
    }
    int& failures;
  };

  fixture::Company company;
  // Members are built in the order they are declared and destroyed in reverse. log refers to
  // lines, run_ctx to log, and context to run_ctx and failures, so each must stay below what it
  // refers to.
  std::vector<std::string> lines;
  int failures = 0;
  Lines log{lines};
  run::Context run_ctx{"KLLD:CIERRE", run::Mode::Web, log};
  Context context{run_ctx, failures};
};

// --- Accumulation ---

// A line read into LQD with its concept in CPT.
void line_of(int cns, const std::string& code) {
  // The line and its concept are left in the globals LQD and CPT, which is where acumula finds
  // them, since it is given just the period and a factor. Call it after load(), whose LQE.CNS the
  // callers pass as cns.
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD WHERE CNS_LQE = " + std::to_string(cns) +
                      " AND CONCEPTO = '" + code + "'"));
  ASSERT_TRUE(LQD.next());
  CPT.clear();
  CPT.CONCEPTO = code;
  ASSERT_TRUE(CPT.get(CPT.CPTLLAVE));
}

// The same deduction of -50000 is stored in two ways. The posting turns the sign in VALOR (50000),
// keeps it in VALORMND (-50000) and fills the branch; the authorisation keeps -50000 in VALOR and
// leaves VALORMND at 0 and the branch blank.
TEST_F(ClosingStepsTest, AccumulationRowOfEachProfile) {
  if (IsSkipped()) return;
  struct Case {
    const Profile* profile;
    const char* process;
    double valor;     // of a deduction line of -50000
    double valormnd;  // amounts in currency
    const char* ano;  // period given by the caller
    const char* branch;
  };
  const Case cases[] = {
      {&kPosting, "DACA1", 50000, -50000, "2026", "SUC1"},
      {&kAuthorisation, "TAXI", -50000, 0, "2026", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    run("DELETE FROM ACU");
    // The two hours set here come back as the row's CANTIDAD of 2. The update has to precede
    // line_of, which copies the line into LQD.
    run("UPDATE LQD SET VALOR = -50000, HORAS = 2 WHERE CONCEPTO = '0900'");
    load();
    line_of(LQE.CNS, fixture::kLoanConcept);
    auto s = steps(*c.profile);
    ASSERT_TRUE(s.acumula({c.ano, "03", "01"}, 1));
    ASSERT_TRUE(ACU.sql("SELECT * FROM ACU"));
    ASSERT_TRUE(ACU.next());
    EXPECT_EQ(ACU.PROCESO.text(), c.process);
    EXPECT_DOUBLE_EQ(ACU.VALOR, c.valor);
    EXPECT_DOUBLE_EQ(ACU.VALORMND, c.valormnd);
    EXPECT_EQ(ACU.SUCURSALAMA.text(), c.branch);
    EXPECT_EQ(ACU.ANO.text() + ACU.MES.text() + ACU.PERIODO.text(), "20260301");
    EXPECT_EQ(ACU.CNSLQE.value(), LQE.CNS.value());
    EXPECT_EQ(ACU.F_P_DATE.value(), LQE.F_RETIRO.value());
    EXPECT_DOUBLE_EQ(ACU.CANTIDAD, 2);
    EXPECT_DOUBLE_EQ(ACU.HRS_DIA, 8);  // the employee's payroll type
    EXPECT_EQ(ACU.N_PRESTAMO.text(), "P" + LQE.EMPLEADO.text());
    EXPECT_FALSE(ACU.next());
    // The failed next() above shows that there is a single row. The key is read after it, so this
    // relies on ACU still holding the row read before, and it ties the journal entry to that very
    // row.
    EXPECT_EQ(movements("CLASE = 'A' AND TABLA = 'ACU' AND LLAVE = '" +
                        std::to_string(ACU.CNSACU.value()) + "'"),
              1);
  }
}

TEST_F(ClosingStepsTest, PolicyPercentageAndIntegralSalaryRules) {
  if (IsSkipped()) return;
  struct Case {
    const char* policy;
    double solidaridad, por_base;
    bool integral;
    // With LDF01, LDF03 and LDF04 the hours are rebuilt from the days' share: 2 days x 8 hours x
    // factor 1.5 = 24, and DIAS is 2. With LDF02 the hours stay at 3, DIAS is 0 and the 2 goes to
    // PORCENTAJE, even though POR_BASE is 9. Any other code, 'ldf01' in lower case included,
    // leaves 3 hours and 7 percent.
    double horas, dias, porcentaje;
    int sal_int;
  };
  // Line: HORAS 3, DIAS_PORC 2, PORCENTAJE 7; hours per day 8; factor 1.5.
  const Case cases[] = {
      {"LDF01", 0, 0, false, 2 * 8 * 1.5, 2, 7, 0},
      {"LDF04", 0, 9, false, 2 * 8 * 1.5, 2, 9, 0},  // POR_BASE when no solidarity share
      {"LDF03", 1, 9, true, 2 * 8 * 1.5, 2, 7, 1},   // a share keeps PORCENTAJE
      {"LDF02", 0, 9, false, 3, 0, 2, 0},            // the days' share wins
      {"ldf01", 0, 0, false, 3, 0, 7, 0},            // compared exactly
      {"LDF09", 0, 0, false, 3, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    run("DELETE FROM ACU");
    run(std::string("UPDATE CPT SET POL_DEF = '") + c.policy +
        "', CNS_FACES = 77 WHERE CONCEPTO = '0001'");
    run("UPDATE LQD SET HORAS = 3, DIAS_PORC = 2, PORCENTAJE = 7, PORC_F_SOLIDARIDAD = " +
        std::to_string(c.solidaridad) + ", POR_BASE = " + std::to_string(c.por_base) +
        " WHERE CONCEPTO = '0001'");
    // EMP is changed in the table before load() reads it; changed afterwards, the record in memory
    // would still hold the old REL_LABORAL and SAL_INT would not follow the case.
    run(std::string("UPDATE EMP SET REL_LABORAL = '") + (c.integral ? "INT" : "ORD") + "'");
    run("UPDATE VSY SET REL_LAB_INTEGRAL = 'INT'");
    // SetUp has already read VSY, and the UPDATE above touches the table alone, so the record is
    // read again to bring REL_LAB_INTEGRAL into memory.
    VSY.clear();
    VSY.ID = 1;
    ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
    load();
    line_of(LQE.CNS, "0001");
    auto s = steps(kPosting);
    ASSERT_TRUE(s.acumula({"2026", "03", "01"}, 1.5));
    ASSERT_TRUE(ACU.sql("SELECT * FROM ACU"));
    ASSERT_TRUE(ACU.next());
    EXPECT_DOUBLE_EQ(ACU.HORAS, c.horas);
    EXPECT_DOUBLE_EQ(ACU.DIAS, c.dias);
    EXPECT_DOUBLE_EQ(ACU.PORCENTAJE, c.porcentaje);
    EXPECT_EQ(int(ACU.SAL_INT), c.sal_int);
    EXPECT_EQ(ACU.CNSFACES.value(), 77);  // no FACES row: its number, a blank code
    EXPECT_EQ(ACU.CODIGO_FACES.text(), "");
  }
}

TEST_F(ClosingStepsTest, ZeroLineWrittenUnlessTheConceptSaysNo) {
  if (IsSkipped()) return;
  run("UPDATE LQD SET VALOR = 0 WHERE CONCEPTO = '0002'");
  load();
  line_of(LQE.CNS, "0002");
  auto s = steps(kAuthorisation);
  ASSERT_TRUE(s.acumula({"2026", "03", "01"}, 1));
  EXPECT_EQ(number("SELECT COUNT(*) FROM ACU"), 1);
  run("INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR, TIPO_CARGA) VALUES ('0002', 'Lqe:GrabaCero', "
      "'N', ' ')");
  // Concept variables are read once per run: the new one counts from the next run on.
  auto next = steps(kAuthorisation);
  // The call succeeds although it writes nothing. The first row is still in the table, so a second
  // zero line written by mistake would make the count 2.
  ASSERT_TRUE(next.acumula({"2026", "03", "01"}, 1));
  EXPECT_EQ(number("SELECT COUNT(*) FROM ACU"), 1);
}

// An original settlement and its re-settlement of the same employee and period: each
// closing replaces its own rows and accounting lines only, and the lines of an earlier round
// of the settlement (posted, then reversed) stay with its vouchers.
TEST_F(ClosingStepsTest, DeletionsGoBySettlement) {
  if (IsSkipped()) return;
  load();
  const int original = LQE.CNS;
  const std::string e = emp();
  // The values 1, 2 and 3 tell the rows apart in a sum: 5 remains when just the first is deleted,
  // while losing the second would leave 4 and losing the third 3.
  run("INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, PROCESO, CNSLQE, VALOR) VALUES "
      "(" +
      e + ", '0001', '2026', '03', '01', 'DACA1', " + std::to_string(original) +
      ", 1), "
      "(" +
      e + ", '0001', '2026', '03', '01', 'DACA1', " + std::to_string(original + 100) +
      ", 2), "
      "(" +
      e + ", '0001', '2026', '03', '01', 'TAXI', " + std::to_string(original) + ", 3)");
  // Of these three the second differs from the first by its voucher alone and the third by its
  // settlement alone, so the two that remain show that the deletion compares both.
  run("INSERT INTO MCN (EMPLEADO, ANO_N, MES_N, PERIODO_N, ANO, MES, DOCTO_REF, CNSLQE) VALUES "
      "(" +
      e + ", '2026', '03', '01', '2026', '03', 'THIS RUN', " + std::to_string(original) +
      "), "
      "(" +
      e + ", '2026', '03', '01', '2026', '03', 'EARLIER ROUND', " + std::to_string(original) +
      "), "
      "(" +
      e + ", '2026', '03', '01', '2026', '03', 'THIS RUN', " + std::to_string(original + 100) +
      ")");
  auto s = steps(kPosting);
  ASSERT_TRUE(s.desacumular({"2026", "03", "01"}));
  ASSERT_TRUE(s.borra_mcn_emp({"2026", "03", "01"}, "2026", "03", "THIS RUN"));
  EXPECT_EQ(number("SELECT SUM(VALOR) FROM ACU"), 5);  // the other settlement's and the TAXI row
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE CNSLQE = " + std::to_string(original) +
                   " AND DOCTO_REF = 'EARLIER ROUND'"),
            1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE CNSLQE = " + std::to_string(original + 100)), 1);
  // The deleted rows are kept whole for the reversal.
  EXPECT_EQ(movements("CLASE = 'B' AND TABLA = 'ACU'"), 1);
  EXPECT_EQ(movements("CLASE = 'B' AND TABLA = 'MCN'"), 1);
  LQEMOV.clear();
  ASSERT_TRUE(LQEMOV.sql("SELECT * FROM LQEMOV WHERE TABLA = 'ACU'"));
  ASSERT_TRUE(LQEMOV.next());
  // The image kept in ANTES is turned back into a record. Its VALOR of 1 and PROCESO 'DACA1' show
  // that the journal holds the deleted row itself and not one of its neighbours.
  ACURecord back;
  shared::restore_image(back, LQEMOV.ANTES.text());
  EXPECT_DOUBLE_EQ(back.VALOR, 1);
  EXPECT_EQ(back.PROCESO.text(), "DACA1");
  EXPECT_EQ(failures, 0);
}

// --- Retirement ---

TEST_F(ClosingStepsTest, AuthorisationAppliesTheRetirementOnce) {
  if (IsSkipped()) return;
  load();
  auto s = steps(kAuthorisation);
  ASSERT_TRUE(s.buscar_periodo_cat());
  ASSERT_TRUE(s.aplicaret());
  const std::string e = emp();
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R' AND EMPLEADO = " + e), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR WHERE EMPLEADO = " + e), 1);
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM MEFT WHERE ESTADO = 'R' AND ORIGEN = 'EMR' AND EMPLEADO = " + e),
      1);
  // The affiliation is closed by a change of state and the row stays in ESE, which is why the
  // journal below has it as changed ('M') while the EMR, MEFT and NVS rows are entered as added
  // ('A').
  EXPECT_EQ(number("SELECT COUNT(*) FROM ESE WHERE ESTADO = 'R' AND EMPLEADO = " + e), 1);
  // Retired on the 15th, the period from the 1st: 15 days.
  EXPECT_EQ(number("SELECT DIAS FROM NVS WHERE COD_NOVEDAD = 'RET' AND EMPLEADO = " + e), 15);
  EXPECT_TRUE(logged(" Solo se autorizaron 1 Servicios Revise "));
  // What changed, for the reversal: the employee as it was, the affiliation's state.
  EXPECT_EQ(movements("CLASE = 'M' AND TABLA = 'EMP' AND ANTES LIKE 'ESTADO=\t%'"), 1);
  EXPECT_EQ(movements("CLASE = 'M' AND TABLA = 'ESE'"), 1);
  EXPECT_EQ(movements("CLASE = 'A' AND TABLA IN ('EMR', 'MEFT', 'NVS')"), 3);
  // A second settlement of the same retirement adds nothing.
  load();
  // load() has just read the employee as already retired. The counts below have no employee
  // condition, so a second row for anyone in EMR, MEFT or NVS would show.
  ASSERT_TRUE(s.aplicaret());
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MEFT"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM NVS"), 1);
  EXPECT_EQ(failures, 0);
}

TEST_F(ClosingStepsTest, ReSettlementsAndTheContractRuleLeaveTheEmployee) {
  if (IsSkipped()) return;
  for (const char* reliq : {"1", "2"}) {
    run(std::string("UPDATE LQE SET INDRELIQ = '") + reliq + "'");
    load();
    auto s = steps(kAuthorisation);
    ASSERT_TRUE(s.aplicaret());
  }
  // Counts cannot be negative, so a sum of 0 means that each of the three is 0, after both kinds
  // of re-settlement.
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'") +
                number("SELECT COUNT(*) FROM EMR") + number("SELECT COUNT(*) FROM NVS"),
            0);
  // A settlement of an earlier contract: the employee stays, the records are written.
  run("UPDATE LQE SET INDRELIQ = ' '");
  load();
  // A seniority date ten days after the retirement stands for an employee already working under a
  // newer contract. With LiquidaCont 'S' updateemp then succeeds without retiring him, and
  // crea_emr still writes both the EMR and the MEFT row.
  EMP.F_ANTIGUEDAD = LQE.F_RETIRO + 10;
  ASSERT_TRUE(EMP.put());
  computation::Settings by_contract;
  by_contract.LiquidaCont = "S";
  auto s = steps(kAuthorisation, by_contract);
  ASSERT_TRUE(s.updateemp());
  ASSERT_TRUE(s.crea_emr());
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MEFT"), 1);
}

// Each posting of the same retirement used to add another ex-employee and fund record.
TEST_F(ClosingStepsTest, PostingLooksForTheExistingRecords) {
  if (IsSkipped()) return;
  load();
  computation::Settings posting;
  posting.AplicaRet = "S";
  auto s = steps(kPosting, posting);
  ASSERT_TRUE(s.crea_emr());
  // The second call returns true as well: finding the records already there is a normal outcome
  // and not a failure.
  ASSERT_TRUE(s.crea_emr());
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MEFT"), 1);
  // The posting's switch 'N' skips every retirement step.
  run("DELETE FROM EMR");
  run("DELETE FROM MEFT");
  // The switch is changed on the existing object, so the steps have to look at their settings when
  // they are called and not when the object is built.
  s.settings().AplicaRet = "N";
  ASSERT_TRUE(s.crea_emr());
  ASSERT_TRUE(s.updateemp());
  ASSERT_TRUE(s.seg_soc());
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR") +
                number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'") +
                number("SELECT COUNT(*) FROM NVS"),
            0);
}

TEST_F(ClosingStepsTest, AgreementStepRetiresTheContractOrTheAgreementRow) {
  if (IsSkipped()) return;
  struct Case {
    int cnsempz;
    const char* table;
  };
  // CNSEMPZ chooses the table: 0 retires the EMPV row found by employee and agreement, another
  // number retires the EMPZ row with that number, here 5.
  for (const Case c : {Case{0, "EMPV"}, Case{5, "EMPZ"}}) {
    SCOPED_TRACE(c.table);
    run("DELETE FROM EMPV");
    run("DELETE FROM EMPZ");
    load();
    run("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES (" + emp() + ", 'CNV1', ' ')");
    run("INSERT INTO EMPZ (CNSEMPZ, EMPLEADO, CONVENIO, ESTADO) VALUES (5, " + emp() +
        ", 'CNV1', ' ')");
    // These fields are set in memory after load() and are not stored; the steps take them from LQE
    // as it stands.
    LQE.CONVENIO = "CNV1";
    LQE.CNSEMPZ = c.cnsempz;
    LQE.INDAFECTSS = "N";
    computation::Settings agreement;
    agreement.agreement_mode = true;
    auto s = steps(kAuthorisation, agreement);
    ASSERT_TRUE(s.aplicaret());
    EXPECT_EQ(number(std::string("SELECT COUNT(*) FROM ") + c.table + " WHERE ESTADO = 'R'"), 1);
    // Both tables hold a row for the same agreement, so a total of 1 shows that the other one was
    // left active.
    EXPECT_EQ(number("SELECT COUNT(*) FROM EMPV WHERE ESTADO = 'R'") +
                  number("SELECT COUNT(*) FROM EMPZ WHERE ESTADO = 'R'"),
              1);
    // Only the agreement: no employee change, no records, no novelty.
    EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'") +
                  number("SELECT COUNT(*) FROM EMR") + number("SELECT COUNT(*) FROM NVS"),
              0);
  }
}

TEST_F(ClosingStepsTest, FlightPremiumByTheEmployeesPayrollType) {
  if (IsSkipped()) return;
  load();
  run("INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, VR_FIJO, COND_PER) VALUES (" + emp() +
      ", 'VUELO', '0002', 100, 0)");
  computation::Settings s;
  s.Asociacion = "VUELO";
  s.ConceptoASE = "0002";
  {
    auto st = steps(kAuthorisation, s);
    ASSERT_TRUE(st.crea_emr());
    // The fixed value 100 x 240 gives 24000, divided by 8 hours x 30 days = 240, which is 100
    // again. Another number of hours in the payroll type would change it.
    EXPECT_DOUBLE_EQ(number("SELECT PRIMAVUELO FROM MEFT"), 100.0 * 240 / (8 * 30));
  }
  // crea_emr adds nothing where the records exist, so the first ones must go before the second
  // premium can be seen.
  run("DELETE FROM EMR");
  run("DELETE FROM MEFT");
  // Zero hours a day would make the divisor 0 x 30 = 0. The step is expected to store a premium of
  // 0 and log it, without failing the settlement.
  run("UPDATE TNM SET HRS_DIA = 0");
  auto st = steps(kAuthorisation, s);
  ASSERT_TRUE(st.crea_emr());
  EXPECT_DOUBLE_EQ(number("SELECT PRIMAVUELO FROM MEFT"), 0);
  EXPECT_TRUE(logged("PRIMA EN 0"));
  EXPECT_EQ(failures, 0);
}

// A write that fails runs the caller's failure routine and stops the steps.
TEST_F(ClosingStepsTest, AFailedWriteFailsTheSettlement) {
  if (IsSkipped()) return;
  load();
  run("DELETE FROM EMP WHERE EMPLEADO = " + emp());  // the posting's row is gone under it
  computation::Settings posting;
  posting.AplicaRet = "S";
  auto s = steps(kPosting, posting);
  // The EMP record in memory is still filled; it is the write that finds no row. One failed write
  // gives false from the step, failed() on the object and a single mark in the context.
  EXPECT_FALSE(s.updateemp());
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(logged(" ERROR ACTUALIZANDO EMP "));
}

TEST_F(ClosingStepsTest, PaymentOrderChecks) {
  if (IsSkipped()) return;
  struct Case {
    const char* crear;
    bool makes_number;
    const char* contneg;
    double net;
    bool ok;
  };
  const Case cases[] = {
      {"N", false, "N", 10, false},  // destination CHQT and no order
      {"S", true, "N", 10, true},
      {"S", false, "N", 10, false},  // an order without a number
      {"S", false, "I", 0, true},    // a zero net is exempt with 'I'
  };
  for (const Case& c : cases) {
    // The journal is emptied so that an order '123' noted in one case is not counted in the next.
    run("DELETE FROM LQEMOV");
    load();
    // load() has just read LQE again, which drops the CNSFINANCIERO that the callback set in an
    // earlier case. Without that, the third case would find the number left by the second and pass
    // its check.
    LQE.DESTINOFINANCIERO = "CHQT";
    computation::Settings st;
    st.CREARCHQT = c.crear;
    st.ContNeg = c.contneg;
    ClosingSteps s(kPosting, st, context);
    // The step does not get the order's number as a result: the callback leaves it in
    // LQE.CNSFINANCIERO, and a blank there after the call counts as no order, as the third case
    // shows.
    s.set_payment_order([&](int32_t, bool) {
      if (c.makes_number) LQE.CNSFINANCIERO = "123";
    });
    EXPECT_EQ(s.crear_chqt(c.net), c.ok);
    EXPECT_EQ(s.payment_failed(), !c.ok);
    EXPECT_EQ(movements("CLASE = 'A' AND TABLA = 'CHQT' AND LLAVE = '123'"),
              c.makes_number ? 1 : 0);
  }
}

TEST_F(ClosingStepsTest, PostingRetirementAndItsSocialSecurityMark) {
  if (IsSkipped()) return;
  struct Case {
    const char* afectss;
    const char* after;
    int novelties;
  };
  // The mark is rewritten together with the novelty: '1' becomes 'S' and '0' becomes 'A', each
  // with one novelty. 'T' and 'N' stay as they are and give none. The ex-employee record is
  // written in all four cases.
  for (const Case c :
       {Case{"1", "S", 1}, Case{"0", "A", 1}, Case{"T", "T", 0}, Case{"N", "N", 0}}) {
    SCOPED_TRACE(c.afectss);
    run("DELETE FROM EMR");
    run("DELETE FROM MEFT");
    run("DELETE FROM NVS");
    load();
    LQE.INDAFECTSS = c.afectss;
    auto s = steps(kPosting);
    ASSERT_TRUE(s.posting_retirement(0));
    EXPECT_EQ(LQE.INDAFECTSS.text(), c.after);
    EXPECT_EQ(number("SELECT COUNT(*) FROM EMR"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM NVS"), c.novelties);
    EXPECT_EQ(s.payment_order_kind(), 0);
  }
}

TEST_F(ClosingStepsTest, WorkClothingDeliveriesByCopy) {
  if (IsSkipped()) return;
  struct Case {
    const Profile* profile;
    const char* canc_dte;
    const char* aplica;
    bool cancelled;
  };
  // The profiles obey different switches. The authorisation follows Canc_DTE; the posting ignores
  // it, cancelling with 'N' in the third case and not with 'S' in the fourth, where AplicaRet
  // decides.
  const Case cases[] = {
      {&kAuthorisation, "N", "S", false},
      {&kAuthorisation, "S", "S", true},
      {&kPosting, "N", "S", true},  // the posting cancels unless its switch is 'N'
      {&kPosting, "S", "N", false},
  };
  for (const Case& c : cases) {
    run("DELETE FROM DTE");
    run("DELETE FROM LQEMOV");
    load();
    run("INSERT INTO DTE (EMPLEADO, ELEMENTO, ESTADO) VALUES (" + emp() + ", 'BOTAS', 'E')");
    computation::Settings st;
    st.Canc_DTE = c.canc_dte;
    st.AplicaRet = c.aplica;
    auto s = steps(*c.profile, st);
    // The authorisation reaches the deliveries through updateemp, while the posting has a step of
    // its own for them. Cancelling sets ESTADO to blank and keeps the earlier 'E' in the journal.
    ASSERT_TRUE(c.profile == &kPosting ? s.cancela_dte() : s.updateemp());
    EXPECT_EQ(number("SELECT COUNT(*) FROM DTE WHERE ESTADO = ' '"), c.cancelled ? 1 : 0);
    EXPECT_EQ(movements("CLASE = 'M' AND TABLA = 'DTE' AND ANTES = 'ESTADO=E'"),
              c.cancelled ? 1 : 0);
  }
}

TEST_F(ClosingStepsTest, AgreementRowsRetiredByCopy) {
  if (IsSkipped()) return;
  struct Case {
    const Profile* profile;
    bool deferring;
    const char* liquida_cont;
    int retired;  // of a row started before the retirement and one after it
  };
  const Case cases[] = {
      {&kAuthorisation, false, "N", 0},  // only when deferring with Lqe:RetCNVApl 'S'
      {&kAuthorisation, true, "N", 2},
      {&kPosting, false, "N", 2},
      {&kPosting, false, "S", 1},  // by contract: not a row that starts after the retirement
  };
  for (const Case& c : cases) {
    run("DELETE FROM EMPV");
    load();
    run("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO, F_INI) VALUES (" + emp() +
        ", 'A', ' ', NULL), (" + emp() + ", 'B', ' ', NULL), (" + emp() + ", 'C', 'R', NULL)");
    // Row B gets its start date, one day after the retirement, through the record, so the date is
    // written in the form the table layer uses and not as an SQL literal.
    EMPV.clear();
    EMPV.EMPLEADO = LQE.EMPLEADO;
    EMPV.CONVENIO = "B";
    ASSERT_TRUE(EMPV.get(EMPV.EMPVLAVE));
    EMPV.F_INI = LQE.F_RETIRO + 1;
    ASSERT_TRUE(EMPV.put());
    computation::Settings st;
    st.deferring = c.deferring;
    st.RetCNVApl = "S";
    st.LiquidaCont = c.liquida_cont;
    auto s = steps(*c.profile, st);
    ASSERT_TRUE(s.retira_empv());
    // Row C was retired from the start, hence the + 1. In the by-contract case A is retired and B,
    // which starts a day too late, is not: 1 + 1 = 2 rows with 'R'.
    EXPECT_EQ(number("SELECT COUNT(*) FROM EMPV WHERE ESTADO = 'R'"), c.retired + 1);
  }
}

TEST_F(ClosingStepsTest, ExEmployeeAdministratorsSavingsAndBenefits) {
  if (IsSkipped()) return;
  load();
  const std::string e = emp();
  run("INSERT INTO SER (SERVICIO, DESCRIPCION, TIPO) VALUES ('02', 'Salud 2', 'S'), ('03', "
      "'Pension', 'P')");
  // Service 01 becomes a health service too, so the employee has two of them and the test can tell
  // which one gives the EPS.
  run("UPDATE SER SET TIPO = 'S' WHERE SERVICIO = '01'");
  run("INSERT INTO ESE (EMPLEADO, SERVICIO, EMP_SS, SUCURSAL) VALUES (" + e +
      ", '02', 'EPS02', 'S2'), (" + e + ", '03', 'AFP01', 'S3'), (" + e +
      ", '09', 'XXX', 'S9')");  // 09: no such service
  run("INSERT INTO FEM (EMPLEADO, FONDO) VALUES (" + e + ", 'F1')");
  run("UPDATE CPT SET DES_CORTA = 'AFC' WHERE CONCEPTO = '0001'");
  // The short description 'AFC' on concept 0001 sends these values to the AFC column. COND_PER 0
  // counts the 100 twice and COND_PER 1 counts the 30 once: 200 + 30 = 230.
  run("INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, VR_FIJO, COND_PER) VALUES (" + e +
      ", 'X', '0001', 100, 0), (" + e + ", 'Y', '0001', 30, 1)");
  run("INSERT INTO EMV (EMPLEADO, VARIABLE, VALOR) VALUES (" + e + ", 'BenPAI', 'X')");
  computation::Settings st;
  st.MnjAFC = "S";
  st.BENEF_PAI = "BenPAI";
  st.BENEF_PPG = "BenPPG";  // no such variable: 0 and a line
  auto s = steps(kAuthorisation, st);
  ASSERT_TRUE(s.crea_meft());
  ASSERT_TRUE(MEFT.sql("SELECT * FROM MEFT"));
  ASSERT_TRUE(MEFT.next());
  EXPECT_EQ(MEFT.EPS.text(), "EPS02");  // the later health affiliation
  EXPECT_EQ(MEFT.AFP.text(), "AFP01");
  EXPECT_EQ(MEFT.FONDO_CES.text(), "F1");
  EXPECT_DOUBLE_EQ(MEFT.AFC, 230);  // twice a month counts twice
  EXPECT_DOUBLE_EQ(MEFT.APV, 0);
  EXPECT_DOUBLE_EQ(MEFT.BENEF_PAI, 1);
  EXPECT_DOUBLE_EQ(MEFT.BENEF_PPG, 0);
  EXPECT_TRUE(logged(" SIN VARIABLE DE USUARIO BENEFICIO PPG "));
  EXPECT_EQ(MEFT.APELLIDO.text(), "APELLIDO");  // the columns shared with the employee
  EXPECT_EQ(MEFT.ANO.text() + MEFT.MES.text() + MEFT.PERIODO.text(), "20260301");
}

// --- Social security ---

TEST_F(ClosingStepsTest, NoPeriodRefusesWithoutClosingAffiliations) {
  if (IsSkipped()) return;
  run("DELETE FROM CAT");
  for (const Profile* p : {&kAuthorisation, &kPosting}) {
    load();
    LQE.INDRELIQ = "9";  // a "TAXI" closing calls it without the verification
    // The count is reset for each profile, so each one has to mark its own single failure.
    failures = 0;
    auto s = steps(*p);
    EXPECT_FALSE(s.seg_soc());
    EXPECT_EQ(failures, 1);
  }
  EXPECT_TRUE(logged(" PERIODO DE AUTOLIQUIDA PARA  f_retiro$ 15.03.2026 NO ENCONTRADO"));
  EXPECT_TRUE(
      logged("PERIODO AUTOLIQUIDACION PARA LA FECHA 15.03.2026 NO ENCONTRADO Novedad no generada"));
  // The period is needed before anything is closed: with CAT empty both runs must stop with the
  // affiliations still open, or an employee would be retired from a service with no novelty to
  // report it.
  EXPECT_EQ(number("SELECT COUNT(*) FROM ESE WHERE ESTADO = 'R'"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM NVS"), 0);
}

TEST_F(ClosingStepsTest, NoveltyDateAndDays) {
  if (IsSkipped()) return;
  struct Case {
    rt::Date retiro, retauto, hired;
    rt::Date fini;
    int dias;
    double salary;  // the affiliation's
    double expected_salary;
  };
  // Days run from the first of the month, or from the hiring date if later, up to the novelty's
  // date, both included. 31 March is taken as the 30th: 30 days. The date in FCH_RETAUTO_DATE goes
  // before the retirement date: 25 days. Hired on the 10th and retired on the 20th: 20 - 10 + 1 =
  // 11 days.
  const Case cases[] = {
      {rt::date(3, 31, 2026), 0, rt::date(1, 1, 2020), rt::date(3, 30, 2026), 30, 2000000, 2000000},
      {rt::date(3, 20, 2026), rt::date(3, 25, 2026), rt::date(1, 1, 2020), rt::date(3, 25, 2026),
       25, 1000000, 1300000},  // raised to the legal minimum
      {rt::date(3, 20, 2026), 0, rt::date(3, 10, 2026), rt::date(3, 20, 2026), 11, 2000000,
       2000000},
  };
  for (const Case& c : cases) {
    run("DELETE FROM NVS");
    // seg_soc closes the affiliation it handles, so it is opened again for each case.
    run("UPDATE ESE SET ESTADO = ' ', SALARIO = " + std::to_string(c.salary));
    load();
    LQE.F_RETIRO = c.retiro;
    LQE.FCH_RETAUTO_DATE = c.retauto;
    EMP.F_ANTIGUEDAD = c.hired;
    auto s = steps(kPosting);
    ASSERT_TRUE(s.seg_soc());
    ASSERT_TRUE(NVS.sql("SELECT * FROM NVS"));
    ASSERT_TRUE(NVS.next());
    EXPECT_EQ(NVS.F_INI.value(), c.fini);
    EXPECT_EQ(NVS.DIAS.value(), c.dias);
    EXPECT_DOUBLE_EQ(NVS.SALARIO, c.expected_salary);
    EXPECT_DOUBLE_EQ(NVS.VALOR, c.expected_salary);
    EXPECT_FALSE(NVS.next());
  }
}

TEST_F(ClosingStepsTest, AdditionalPeriodsCappedAtTwelve) {
  if (IsSkipped()) return;
  run("INSERT INTO ESS (EMP_SS, DESCRIPCION, SALARIO) VALUES ('EPS01', 'EPS', 1400000)");
  struct Case {
    int n;
    int rows;
  };
  // Twenty periods are asked for in the second case and twelve are written; the excess is cut off
  // and logged, and the step still succeeds.
  for (const Case c : {Case{2, 2}, Case{20, 12}}) {
    run("DELETE FROM NVS");
    run("UPDATE ESE SET ESTADO = ' ', SALARIO = 1500000, NPRDMAS = " + std::to_string(c.n));
    load();
    auto s = steps(kPosting);
    ASSERT_TRUE(s.seg_soc());
    EXPECT_EQ(number("SELECT COUNT(*) FROM NVS WHERE COD_NOVEDAD = 'ADI'"), c.rows);
  }
  EXPECT_TRUE(logged(" SE TOMAN 12"));
  // With two: March from the period's start, then April at the entity's lower salary, its
  // value the salary of the row before.
  run("DELETE FROM NVS");
  // SALARIO keeps the 1500000 set in the loop, above the entity's 1400000. That difference is what
  // lets the April row show which of the two it took for SALARIO and which for VALOR.
  run("UPDATE ESE SET ESTADO = ' ', NPRDMAS = 2");
  load();
  auto s = steps(kPosting);
  ASSERT_TRUE(s.seg_soc());
  ASSERT_TRUE(NVS.sql("SELECT * FROM NVS WHERE COD_NOVEDAD = 'ADI' ORDER BY F_INI"));
  ASSERT_TRUE(NVS.next());
  EXPECT_EQ(NVS.MES.text(), "03");
  EXPECT_EQ(NVS.DIAS.value(), 30);
  EXPECT_DOUBLE_EQ(NVS.SALARIO, 1500000);
  ASSERT_TRUE(NVS.next());
  EXPECT_EQ(NVS.MES.text(), "04");
  EXPECT_DOUBLE_EQ(NVS.SALARIO, 1400000);
  EXPECT_DOUBLE_EQ(NVS.VALOR, 1500000);
}

TEST_F(ClosingStepsTest, DesertionRemovesTheMonthsNoveltiesAndAddsNone) {
  if (IsSkipped()) return;
  load();
  // Just CNSCAT is taken from the table, so that the planted novelty belongs to the period of
  // March; the remaining columns are constants.
  run("INSERT INTO NVS (EMPLEADO, ANO, MES, CNSCAT, EMP_SS, SUCURSAL, SERVICIO, COD_NOVEDAD) "
      "SELECT " +
      emp() + ", '2026', '03', CNSCAT, 'EPS01', 'SUC1', '01', 'DES' FROM CAT WHERE MES = '03'");
  computation::Settings d;
  d.desertion = true;
  auto s = steps(kAuthorisation, d);
  ASSERT_TRUE(s.aplicaret());
  // The planted row is gone and no retirement novelty took its place, though the affiliation
  // itself is closed. The deleted row is kept in the journal, so a reversal can bring it back.
  EXPECT_EQ(number("SELECT COUNT(*) FROM NVS"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM ESE WHERE ESTADO = 'R' AND EMPLEADO = " + emp()), 1);
  EXPECT_EQ(movements("CLASE = 'B' AND TABLA = 'NVS'"), 1);
  EXPECT_FALSE(logged("Solo se autorizaron"));
}

TEST_F(ClosingStepsTest, AnActiveAliasKeepsTheService) {
  if (IsSkipped()) return;
  load();
  const std::string other = fixture::employee(2);
  run("INSERT INTO EMX (EMPLEADO, EMPLEADO_REL, TIPO_REL, ESTADO) VALUES (" + emp() + ", '" +
      other + "', 'N', ' ')");
  struct Case {
    const char* mode;
    const char* alias_state;
    int novelties;
  };
  // With no alias mode the other code is not looked at and the novelty is written. With 'N' and
  // the other code's affiliation still active there is none. With 'C' and that affiliation already
  // retired it is written again.
  for (const Case c : {Case{"", " ", 1}, Case{"N", " ", 0}, Case{"C", "R", 1}}) {
    SCOPED_TRACE(c.mode);
    run("DELETE FROM NVS");
    // All affiliations are opened first and the alias's state is set after that; the other way
    // round this update would wipe it out.
    run("UPDATE ESE SET ESTADO = ' '");
    run(std::string("UPDATE ESE SET ESTADO = '") + c.alias_state + "' WHERE EMPLEADO = '" + other +
        "'");
    load();
    computation::Settings st;
    st.MnjAlias = c.mode;
    auto s = steps(kPosting, st);
    ASSERT_TRUE(s.seg_soc());
    EXPECT_EQ(number("SELECT COUNT(*) FROM NVS"), c.novelties);
    // The employee's own affiliation is closed in all three cases; the alias decides about the
    // novelty alone.
    EXPECT_EQ(number("SELECT COUNT(*) FROM ESE WHERE ESTADO = 'R' AND EMPLEADO = " + emp()), 1);
  }
}

TEST_F(ClosingStepsTest, MonthCheckOfAnExistingNovelty) {
  if (IsSkipped()) return;
  struct Case {
    const char* liquida_cont;
    int days_after_hire;  // the existing novelty against the seniority date (= F_INGRESO)
    bool ok;
  };
  // The date compared with is 10 March. By contract, a novelty of 5 March passes and one of 15
  // March is refused. Otherwise 5 March is refused and the 10th itself passes, so the limit day is
  // allowed.
  const Case cases[] = {
      {"S", -5, true},   // an earlier contract's novelty
      {"S", 5, false},   // after the settlement's start
      {"N", -5, false},  // before the seniority date
      {"N", 0, true},
  };
  for (const Case& c : cases) {
    for (const Profile* p : {&kAuthorisation, &kPosting}) {
      run("DELETE FROM NVS");
      load();
      EMP.F_ANTIGUEDAD = rt::date(3, 10, 2026);
      LQE.F_INGRESO = EMP.F_ANTIGUEDAD;
      run("INSERT INTO NVS (EMPLEADO, ANO, MES, COD_NOVEDAD, F_INI) VALUES (" + emp() +
          ", '2026', '03', 'RET', NULL)");
      NVS.clear();
      ASSERT_TRUE(NVS.sql("SELECT * FROM NVS"));
      ASSERT_TRUE(NVS.next());
      NVS.F_INI = EMP.F_ANTIGUEDAD + c.days_after_hire;
      ASSERT_TRUE(NVS.put());
      computation::Settings st;
      st.LiquidaCont = c.liquida_cont;
      failures = 0;
      auto s = steps(*p, st);
      EXPECT_EQ(s.verif_nvs_mes(), c.ok) << c.liquida_cont << c.days_after_hire;
      // Both profiles return false for a refused novelty, but the posting alone marks the
      // settlement as failed; the authorisation leaves that to its caller.
      EXPECT_EQ(failures, p == &kPosting && !c.ok ? 1 : 0);
    }
  }
  EXPECT_TRUE(
      logged("Ya existe novedad de retiro en este mes, por favor revise Para el Empleado "));
}

// What the closing recorded is what the generic undo finds: every key the steps write is the
// row's identity, so undoing the journal gives the employee's rows back as they were.
TEST_F(ClosingStepsTest, TheJournalUndoesEachProfilesClosing) {
  if (IsSkipped()) return;
  const char* const tables[] = {"EMP", "EMR",  "MEFT", "ESE", "NVS",
                                "DTE", "EMPV", "ACU",  "MCN", "CHQT"};
  // Takes a copy of the content of every listed table, so that two moments can be compared as
  // values. A table that a step starts to write must be added to the list, or its undo goes
  // unchecked.
  auto rows = [&] {
    std::vector<std::vector<std::string>> out;
    for (const char* t : tables) out.push_back(dbtest::table_rows(t));
    return out;
  };
  for (const Profile* p : {&kAuthorisation, &kPosting}) {
    SCOPED_TRACE(p->process);
    load();
    const std::string e = emp();
    run("DELETE FROM DTE");
    run("DELETE FROM EMPV");
    run("DELETE FROM ACU");
    run("INSERT INTO DTE (EMPLEADO, ELEMENTO, ESTADO) VALUES (" + e + ", 'BOTAS', 'E')");
    run("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES (" + e + ", 'A', ' ')");
    // The row carries the profile's own process, so desacumular has something to delete and the
    // undo has to put a deleted row back as well as remove added ones.
    run("INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, PROCESO, CNSLQE, VALOR) VALUES "
        "(" +
        e + ", '0001', '2026', '03', '01', '" + p->acu_process + "', " +
        std::to_string(LQE.CNS.value()) + ", 3)");
    run("INSERT INTO MCN (EMPLEADO, ANO_N, MES_N, PERIODO_N, ANO, MES, DOCTO_REF, CNSLQE) VALUES "
        "(" +
        e + ", '2026', '03', '01', '2026', '03', 'EARLIER', " + std::to_string(LQE.CNS.value()) +
        ")");
    const auto before = rows();

    // The switches are set so that both profiles have as much as possible to write: AplicaRet for
    // the posting; Canc_DTE, and RetCNVApl with deferring, for the authorisation.
    computation::Settings st;
    st.AplicaRet = "S";
    st.Canc_DTE = "S";
    st.RetCNVApl = "S";
    st.deferring = true;
    st.CREARCHQT = "S";
    auto s = steps(*p, st);
    // The old accumulation goes before the new one is written. In the other order desacumular,
    // which deletes by settlement, process and period, would take the row acumula had just added.
    ASSERT_TRUE(s.desacumular({"2026", "03", "01"}));
    line_of(LQE.CNS, fixture::kLoanConcept);
    ASSERT_TRUE(s.acumula({"2026", "03", "01"}, 1));
    if (p == &kPosting) {
      ASSERT_TRUE(s.borra_mcn_emp({"2026", "03", "01"}, "2026", "03", "DOC"));
      ASSERT_TRUE(s.posting_retirement(0));
      ASSERT_TRUE(s.retira_empv());
      ASSERT_TRUE(s.updateemp());
    } else {
      ASSERT_TRUE(s.buscar_periodo_cat());
      ASSERT_TRUE(s.aplicaret());
    }
    ASSERT_EQ(failures, 0);
    // Guards the comparison below: if the steps had changed nothing, the tables would match
    // without the undo having done any work.
    ASSERT_NE(rows(), before);

    const shared::Undone u = shared::undo_journal(LQE.CNS, p->process);
    ASSERT_TRUE(u) << u.error;
    // The message after << is evaluated just when the check fails, which is when moved has a first
    // element to show.
    EXPECT_TRUE(u.moved.empty()) << u.moved.front();  // every key found its row
    const auto after = rows();
    for (size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(after[i], before[i]) << tables[i];
    // The undo also uses up the journal of the settlement, so nothing is left for a second undo,
    // and the next profile starts with no entries from this one.
    EXPECT_EQ(movements("1 = 1"), 0);
  }
}

}  // namespace
