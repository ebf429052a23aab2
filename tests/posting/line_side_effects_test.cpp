// The side effects of the settlement's lines: cost-centre historics with their distribution,
// allowances, savings, loans with their instalments, history and movements, the bulk
// cancellation, agreement novelties; their before-images; failed writes.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "posting/line_procedures.h"
#include "posting/line_steps_fixture.h"
#include "shared/lqd.h"
#include "shared/row_journal.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

using LineEffects = LineStepsTest;

// The whole table in a fixed order, so that a test compares row by row and an unexpected extra row
// fails it as well.
std::vector<std::string> hcc() {
  db::Table<HCCRecord> t;
  return LineStepsTest::rows(t, "SELECT * FROM HCC ORDER BY CONCEPTO, CCOSTO",
                             {"ANO", "MES", "PERIODO", "CCOSTO", "CONCEPTO", "HORAS", "VALOR"});
}

// PERIODO is not among the fields: these totals are per month, cost centre and concept, where HCC
// also splits them by period.
std::vector<std::string> hcm() {
  db::Table<HCMRecord> t;
  return LineStepsTest::rows(t, "SELECT * FROM HCM ORDER BY CONCEPTO, CCOSTO",
                             {"ANO", "MES", "CCOSTO", "CONCEPTO", "HORAS", "VALOR"});
}

// The HCC row planted beforehand holds 2 hours and 500; the line adds 8 and 1000, giving 10 and
// 1500 in the one row. HCM had no row, so the same line starts it at 8 and 1000. The deduction
// 0900 has no hours and creates its own row in both tables.
TEST_F(LineEffects, HistoricsOnTheEmployeesCostCentreAddToExistingRows) {
  exec(
      "INSERT INTO HCC (ANO, MES, PERIODO, CCOSTO, CONCEPTO, HORAS, VALOR) VALUES "
      "('2026', '03', '01', 'CC1', '0001', 2, 500)");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(hcc(),
            (std::vector<std::string>{"2026|03|01|CC1|0001|10|1500", "2026|03|01|CC1|0900|0|300"}));
  EXPECT_EQ(hcm(), (std::vector<std::string>{"2026|03|CC1|0001|8|1000", "2026|03|CC1|0900|0|300"}));
  db::Table<HCCRecord> t;
  // Read from the row the posting created; the planted one was inserted without these dates and
  // would prove nothing.
  EXPECT_EQ(rows(t, "SELECT * FROM HCC WHERE CONCEPTO = '0900'", {"F_INICIAL", "F_FINAL"}),
            std::vector<std::string>{std::to_string(rt::date(3, 1, 2026)) + "|" +
                                     std::to_string(rt::date(3, 31, 2026))});
}

// One case of the distribution. An empty refusal means that the settlement must post and want is
// compared; another text means that it must fail with that line in the log, and want is not looked
// at.
struct Distribution {
  const char* name;
  const char* rows;               // OGR rows (destination, mark, percentage)
  // Compared with HCM as well, since both historics must be shared in the same way.
  std::vector<std::string> want;  // HCC of 0001: cost centre, hours, value
  const char* refusal;            // the line of a refused settlement
};

class Distributions : public LineStepsTest, public ::testing::WithParamInterface<Distribution> {};

TEST_P(Distributions, ShareTheLineOverCostCentres) {
  const Distribution& c = GetParam();
  // The grouping G1 is named by a variable and the AGD row puts CC1 in it. The OGR rows of a case
  // are keyed by that same pair, which is how they reach the employee's line.
  variable("Wntsi:RotaDias", "S");
  variable("Cacum:Agrupcco", "G1");
  exec("INSERT INTO AGD (AGRUPACION, CCOSTO) VALUES ('G1', 'CC1')");
  exec(std::string("INSERT INTO OGR (AGRUPACION, DATO, CCOSTO_DST, MARCA, PORCENTAJE) VALUES ") +
       c.rows);
  const bool posted = post();
  // A refused distribution undoes the settlement as a whole: no historic is left, not even for the
  // deduction, and ESTADO stays blank.
  if (*c.refusal) {
    EXPECT_FALSE(posted);
    EXPECT_TRUE(out.has_line(c.refusal)) << out.all();
    EXPECT_EQ(number("SELECT COUNT(*) FROM HCC"), 0);
    EXPECT_EQ(state(), "");
    return;
  }
  ASSERT_TRUE(posted) << out.all();
  db::Table<HCCRecord> t;
  EXPECT_EQ(rows(t, "SELECT * FROM HCC WHERE CONCEPTO = '0001' ORDER BY CCOSTO",
                 {"CCOSTO", "HORAS", "VALOR"}),
            c.want);
  db::Table<HCMRecord> m;
  EXPECT_EQ(rows(m, "SELECT * FROM HCM WHERE CONCEPTO = '0001' ORDER BY CCOSTO",
                 {"CCOSTO", "HORAS", "VALOR"}),
            c.want);
}

// The line is 8 hours and 1000 on CC1. In remainderToOwn, 30 and 20 per cent send 2.4 hours and
// 300 to CC2 and 1.6 and 200 to CC3, and the other 50 per cent stays on CC1; the mark counts in
// upper or lower case. In cutAtPercentAndMarkless the destination CC2%X is booked as CC2, the row
// marked N takes nothing, so CC1 keeps 60 per cent, and a share of 0 still writes its row. The
// negative case sums to only 10, yet the single share of -10 is enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Distributions,
    ::testing::Values(
        Distribution{"remainderToOwn",
                     "('G1', 'CC1', 'CC2', 'Q', 30), ('G1', 'CC1', 'CC3', 'q', 20)",
                     {"CC1|4|500", "CC2|2.4|300", "CC3|1.6|200"},
                     ""},
        Distribution{"whole", "('G1', 'CC1', 'CC2', 'Q', 100)", {"CC2|8|1000"}, ""},
        Distribution{"cutAtPercentAndMarkless",
                     "('G1', 'CC1', 'CC2%X', 'Q', 40), ('G1', 'CC1', 'CC4', 'N', 50), "
                     "('G1', 'CC1', 'CC5', 'Q', 0)",
                     {"CC1|4.8|600", "CC2|3.2|400", "CC5|0|0"},
                     ""},
        Distribution{"overHundred",
                     "('G1', 'CC1', 'CC2', 'Q', 60), ('G1', 'CC1', 'CC3', 'Q', 60)",
                     {},
                     " DISTRIBUCION DE CENTROS DE COSTO AGRUPACION G1 CCOSTO CC1 SUMA 120 MAS DEL "
                     "100 POR CIENTO REVISE"},
        Distribution{"negative",
                     "('G1', 'CC1', 'CC2', 'Q', 20), ('G1', 'CC1', 'CC3', 'Q', -10)",
                     {},
                     " CON PORCENTAJE NEGATIVO -10 REVISE"}),
    [](const auto& info) { return std::string(info.param.name); });

// The allowance's amount is 300000. A payment of 1000 brings 100000 to 101000; one of 250000 would
// bring it to 350000 and is cut at 300000; 50 on a full allowance changes nothing. The line names
// its allowance in N_PRESTAMO, and the variable's value works in lower case too.
TEST_F(LineEffects, AllowanceGrowsByThePaymentUpToItsAmount) {
  concept_variable("0001", "Daca:ModuAXE", "a");
  exec("UPDATE LQD SET N_PRESTAMO = 'AE000001' WHERE CONCEPTO = '0001'");
  exec("INSERT INTO AXT (TP_AUXILIO, DESCRIPCION) VALUES ('01', 'Educacion')");
  struct Case {
    double value, accumulated, want;
  };
  for (const Case& c :
       {Case{1000, 100000, 101000}, Case{250000, 100000, 300000}, Case{50, 300000, 300000}}) {
    SCOPED_TRACE(c.value);
    // Blank again, as before the first posting, so that the same settlement can be posted in each
    // round.
    exec("UPDATE LQE SET ESTADO = ' '");
    exec("UPDATE LQD SET VALOR = " + rt::to_text(c.value) + " WHERE CONCEPTO = '0001'");
    exec("UPDATE AXE SET ACUMULADO = " + rt::to_text(c.accumulated));
    ASSERT_TRUE(post()) << out.all();
    EXPECT_EQ(number("SELECT ACUMULADO FROM AXE"), c.want);
  }
  // With AXT empty the type of the allowance is unknown: the posting still succeeds, but the
  // accumulated 5 does not grow.
  exec("DELETE FROM AXT");
  exec("UPDATE LQE SET ESTADO = ' '");
  exec("UPDATE AXE SET ACUMULADO = 5");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(number("SELECT ACUMULADO FROM AXE"), 5) << "an allowance without its type";
}

// Closing sets the accumulated value to zero whatever the line's value: H1 goes from 5000 to 0
// with a line of 1000. Its kind AV is the one held in VSY. H2 is of kind OT and keeps its 7000,
// even in the second posting, where the line names it.
TEST_F(LineEffects, SavingsOfTheParametersKindAreClosed) {
  exec("UPDATE CPT SET MOD_AHORRO = 'S' WHERE CONCEPTO = '0001'");
  exec("UPDATE LQD SET N_PRESTAMO = 'H1' WHERE CONCEPTO = '0001'");
  exec("UPDATE VSY SET CDG_AHORRO = 'AV'");
  exec(
      "INSERT INTO AHE (N_AHORRO, EMPLEADO, ACUMULADO, CDG_AHORRO) VALUES "
      "('H1', 'E000001', 5000, 'AV'), ('H2', 'E000001', 7000, 'OT')");
  ASSERT_TRUE(post()) << out.all();
  db::Table<AHERecord> t;
  // The closing is dated one day after 15 March, the date that the loan test expects for its last
  // payment.
  const std::string next_day = std::to_string(rt::date(3, 16, 2026));
  EXPECT_EQ(rows(t, "SELECT * FROM AHE ORDER BY N_AHORRO", {"N_AHORRO", "ACUMULADO", "F_ULT_MOV"}),
            (std::vector<std::string>{"H1|0|" + next_day, "H2|7000|0"}));
  exec("UPDATE LQD SET N_PRESTAMO = 'H2' WHERE CONCEPTO = '0001'");
  exec("UPDATE LQE SET ESTADO = ' '");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(number("SELECT ACUMULADO FROM AHE WHERE N_AHORRO = 'H2'"), 7000) << "another kind";
}

// Each tuple gives the employee, the loan, the instalment's number, the amount due and the amount
// already paid, in that order.
void instalments(const std::string& values) {
  exec(
      "INSERT INTO LIB (EMPLEADO, N_PRESTAMO, CUOTA_P, VALOR_CUOTA, VALOR_PAGADO) "
      "VALUES " +
      values);
}

// Ordered by the instalment's number because a payment fills the lowest open one first.
std::vector<std::string> lib() {
  db::Table<LIBRecord> t;
  return LineStepsTest::rows(t, "SELECT * FROM LIB ORDER BY CUOTA_P", {"CUOTA_P", "VALOR_PAGADO"});
}

TEST_F(LineEffects, LoanPaymentOverItsInstalmentsWithItsHistory) {
  exec("UPDATE LQD SET VALOR = 70 WHERE CONCEPTO = '0900'");
  instalments(
      "('E000001', 'PE000001', 1, 50, 50), ('E000001', 'PE000001', 2, 50, 0), "
      "('E000001', 'PE000001', 3, 50, 0), ('E000001', 'PE000001', 4, 50, 0)");
  ASSERT_TRUE(post()) << out.all();
  // Instalment 1 was full already. Of the 70, 50 fill instalment 2, the remaining 20 go to 3, and
  // nothing reaches 4.
  EXPECT_EQ(lib(), (std::vector<std::string>{"1|50", "2|50", "3|20", "4|0"}));
  EXPECT_EQ(number("SELECT SALDO FROM LQD WHERE CONCEPTO = '0900'"), 0);
  const std::string retired = std::to_string(rt::date(3, 15, 2026));
  db::Table<MSPRecord> msp;
  EXPECT_EQ(rows(msp, "SELECT * FROM MSP", {"ACUM_PAG", "F_ULT_PAGO"}),
            std::vector<std::string>{"200070|" + retired});
  db::Table<HIPRecord> hip;
  // The history row shows the loan as it stands after this payment: 200000 paid before plus 70.
  EXPECT_EQ(rows(hip, "SELECT * FROM HIP", {"N_PRESTAMO", "EMPLEADO", "MONTO_T", "ACUM_PAG"}),
            std::vector<std::string>{"PE000001|E000001|600000|200070"});
}

// The order of the two values matters: after N the loan row is still there for the next round,
// while S deletes it and nothing in the loop creates it again.
TEST_F(LineEffects, ALoanPaidAlreadyLosesItsInstalmentsAndIsDeletedWhenTheParametersSaySo) {
  for (const char* del : {"N", "S"}) {
    SCOPED_TRACE(del);
    exec("DELETE FROM LIB");
    exec("UPDATE LQE SET ESTADO = ' '");
    exec(std::string("UPDATE PMP SET DEL_PREST = '") + del + "'");
    exec("UPDATE MSP SET ACUM_PAG = MONTO_T");
    // Both employees have a row under the same loan number, so a deletion by the loan's number
    // alone would be noticed.
    instalments("('E000001', 'PE000001', 1, 50, 50), ('E000002', 'PE000001', 1, 50, 0)");
    ASSERT_TRUE(post()) << out.all();
    EXPECT_EQ(number("SELECT COUNT(*) FROM LIB WHERE EMPLEADO = 'E000001'"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM LIB"), 1) << "another employee's row stays";
    EXPECT_EQ(number("SELECT COUNT(*) FROM MSP"), *del == 'S' ? 0 : 1);
    // The deduction of 300 must not be added to a loan whose payments have already reached its
    // total.
    EXPECT_EQ(number("SELECT COUNT(*) FROM MSP WHERE ACUM_PAG > MONTO_T"), 0);
  }
}

TEST_F(LineEffects, LoanMovementOfThePeriodAndTheOpeningBalances) {
  exec("UPDATE LQD SET VALOR = 70 WHERE CONCEPTO = '0900'");
  exec("UPDATE PMP SET GEN_AUX = 'g'");
  exec("UPDATE MSP SET TP_AMORTIZA = 'M1'");
  exec("UPDATE EMP SET REL_SINDICAL = 'SIN1'");
  exec("INSERT INTO MAM (TP_AMORTIZA, DLL_ABO) VALUES ('M1', 'AMORT01')");
  exec(
      "INSERT INTO PCD (TIPO_NOM, CLASE_NOM, EMPLEADO, N_PRESTAMO, ANO_PRO, MES_PRO, PERIODO, "
      "SLD_INI, VLR_DBT, VLR_CRD, VLR_INT, CLASE_PRE) VALUES "
      "('01', '01', 'E000001', 'PE000001', '2026', '01', '01', 1000, 0, 100, 0, '01'), "
      "('01', '01', 'E000001', 'PE000001', '2026', '02', '01', 0, 50, 100, 0, '01'), "
      "('01', '01', 'E000001', 'PE000001', '2026', '04', '01', 5, 0, 0, 0, '01')");
  ASSERT_TRUE(post()) << out.all();
  db::Table<PCDRecord> t;
  // Each opening balance is the previous one plus debits less credits. January gives 1000 - 100 =
  // 900, which replaces February's stored 0; February gives 900 + 50 - 100 = 850 for the new March
  // row; March's payment of 70 gives 780, which replaces April's stored 5. The row the posting
  // creates takes REL_SINDICAL from the employee, and the older rows stay without it.
  EXPECT_EQ(rows(t, "SELECT * FROM PCD ORDER BY MES_PRO",
                 {"MES_PRO", "SLD_INI", "VLR_DBT", "VLR_CRD", "REL_SINDICAL"}),
            (std::vector<std::string>{"01|1000|0|100|", "02|900|50|100|", "03|850|0|70|SIN1",
                                      "04|780|0|0|"}));
  // The library named PAP96 makes no movements.
  exec("UPDATE MAM SET DLL_ABO = 'pap96'");
  exec("UPDATE LQE SET ESTADO = ' '");
  ASSERT_TRUE(post()) << out.all();
  // A second movement would have made it 140. The name is stored in lower case here, so its case
  // does not matter.
  EXPECT_EQ(number("SELECT VLR_CRD FROM PCD WHERE MES_PRO = '03'"), 70);
}

TEST_F(LineEffects, TheCancellationMarksEveryOpenAllowanceAndLoanPaid) {
  variable("DACA:CANC_MSP_AXE", "S");
  exec(
      "INSERT INTO AXE (N_AUXILIO, EMPLEADO, TP_AUXILIO, MONTO, ACUMULADO) VALUES "
      "('A2', 'E000001', '01', 40, 90), ('A3', 'E000002', '01', 40, 0)");
  ASSERT_TRUE(post()) << out.all();
  db::Table<AXERecord> axe;
  // A2 has already accumulated 90 over an amount of 40 and is not brought down to it; A3 belongs
  // to another employee. AE000001 is filled up to its amount, and the loan goes to its full 600000
  // instead of growing by the 300 deducted.
  EXPECT_EQ(rows(axe, "SELECT * FROM AXE ORDER BY N_AUXILIO", {"N_AUXILIO", "ACUMULADO"}),
            (std::vector<std::string>{"A2|90", "A3|0", "AE000001|300000"}));
  EXPECT_EQ(number("SELECT ACUM_PAG FROM MSP"), 600000);
}

TEST_F(LineEffects, AgreementNoveltiesOfThePeriodThatOverlapsThePayrollPeriod) {
  // The novelties' keys come from time stamps; with the clock standing still, the two lines would
  // share a key if only the time told them apart.
  rt::fix_clock(rt::time_of(10, 0, 0));
  concept_variable("0001", "Daca:PasarNVNV", "S");
  // A second line of the same concept, with a negative value. It must become a novelty of its own,
  // with 200 and no sign, and not be summed with the first.
  exec(
      "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, HORAS, ESTADO, CCOSTO) "
      "SELECT CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, -200, 2, ESTADO, CCOSTO FROM LQD WHERE "
      "CONCEPTO = '0001'");
  const auto day = [](int m, int d) { return std::to_string(rt::date(m, d, 2026)); };
  // CV2 starts earlier but has state R, so CV1, whose state is blank, is the agreement used. The
  // cost centre and division of the novelty come from this row, which is why CCV is expected and
  // not CC1.
  exec(
      "INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO, F_INI, CCOSTO, DIVISION) VALUES "
      "('E000001', 'CV2', 'R', " +
      sql_date(1, 1) + ", 'X', 'X'), ('E000001', 'CV1', ' ', " + sql_date(1, 2) +
      ", 'CCV', 'DV1')");
  // The periods run from 1 February to 1 March, from 2 to 20 March and from 21 to 31 March. The
  // month of March touches all three; the second is the one expected.
  exec(
      "INSERT INTO CPV (CONVENIO, ANO, MES, PERIODO, F_INICIAL, F_FINAL) VALUES "
      "('CV1', '2026', '02', '01', " +
      sql_date(2, 1) + ", " + sql_date(3, 1) +
      "), "
      "('CV1', '2026', '03', '01', " +
      sql_date(3, 2) + ", " + sql_date(3, 20) +
      "), "
      "('CV1', '2026', '03', '02', " +
      sql_date(3, 21) + ", " + sql_date(3, 31) + ")");
  ASSERT_TRUE(post()) << out.all();
  db::Table<NVNVRecord> t;
  const auto got = rows(t, "SELECT * FROM NVNV ORDER BY VALOR",
                        {"CONVENIO", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "HORAS",
                         "VALOR", "F_INICIAL", "F_FINAL", "ESTADO", "CCOSTO", "DIVISION"});
  // Both dates of a novelty are the first day of the agreement's period, not its two ends.
  const std::string tail = "|" + day(3, 2) + "|" + day(3, 2) + "|2|CCV|DV1";
  EXPECT_EQ(got, (std::vector<std::string>{"CV1|2026|03|01|E000001|0001|2|200" + tail,
                                           "CV1|2026|03|01|E000001|0001|8|1000" + tail}));
  const auto keys = rows(t, "SELECT * FROM NVNV ORDER BY CNSNVNV", {"CNSNVNV"});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);
  for (const auto& k : keys) EXPECT_TRUE(k.starts_with("20260320")) << k;
  EXPECT_EQ(number("SELECT COUNT(*) FROM NVNV WHERE CONCEPTO = '0900'"), 0) << "no variable";
}

// Every row of the tables the steps write, sorted.
std::vector<std::string> snapshot() {
  std::vector<std::string> all;
  // The field names come from the table's own buffer, so a column added there is compared too. The
  // table's name in front keeps equal rows of two tables apart.
  const auto take = [&all](db::TableAccess& t, const char* name) {
    std::vector<const char*> fields;
    for (const db::Field* f : t.buffer().fields()) fields.push_back(f->name());
    EXPECT_TRUE(t.sql(std::string("SELECT * FROM ") + name));
    while (t.next()) {
      std::string row = name;
      for (const char* f : fields) row += "|" + t.buffer().field(f)->text();
      all.push_back(row);
    }
  };
  // LQE, MCN and LQEMOV are not in this list, so comparing two snapshots says nothing about their
  // rows.
  db::Table<HCCRecord> a;
  db::Table<HCMRecord> b;
  db::Table<AXERecord> c;
  db::Table<AHERecord> d;
  db::Table<MSPRecord> e;
  db::Table<HIPRecord> f;
  db::Table<LIBRecord> g;
  db::Table<PCDRecord> h;
  db::Table<NVNVRecord> i;
  db::Table<CESRecord> j;
  db::Table<LQDRecord> k;
  take(a, "HCC");
  take(b, "HCM");
  take(c, "AXE");
  take(d, "AHE");
  take(e, "MSP");
  take(f, "HIP");
  take(g, "LIB");
  take(h, "PCD");
  take(i, "NVNV");
  take(j, "CES");
  take(k, "LQD");
  // The queries have no ORDER BY, and rows that were deleted and put back may come in another
  // order.
  std::sort(all.begin(), all.end());
  return all;
}

// A part payment updates the loan's row, while a paid loan with DEL_PREST S is deleted, so the
// reversal is tried on changed, created and removed rows. The second round starts from the loan
// that the first reversal restored.
TEST_F(LineEffects, EveryRowTheStepsWriteIsJournalledSoThatTheReversalPutsItBack) {
  for (const bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid loan deleted" : "loan paid in part");
    exec("DELETE FROM LQEMOV");
    exec("UPDATE LQE SET ESTADO = ' '");
    exec("DELETE FROM LIB");
    exec("DELETE FROM HIP");
    if (paid) exec("UPDATE MSP SET ACUM_PAG = MONTO_T");
    exec("UPDATE PMP SET DEL_PREST = 'S', GEN_AUX = 'G'");
    exec("UPDATE MSP SET TP_AMORTIZA = 'M1'");
    exec("DELETE FROM MAM");
    exec("INSERT INTO MAM (TP_AMORTIZA, DLL_ABO) VALUES ('M1', 'AMORT01')");
    // The helper only inserts; without this the second round would hold each variable twice.
    exec("DELETE FROM CVR");
    concept_variable("0001", "Daca:ModuAXE", "A");
    concept_variable("0001", "Daca:PasarNVNV", "S");
    exec("UPDATE LQD SET N_PRESTAMO = 'AE000001' WHERE CONCEPTO = '0001'");
    exec("DELETE FROM AXT");
    exec("INSERT INTO AXT (TP_AUXILIO) VALUES ('01')");
    exec("DELETE FROM EMPV");
    exec("DELETE FROM CPV");
    exec("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES ('E000001', 'CV1', ' ')");
    exec(
        "INSERT INTO CPV (CONVENIO, ANO, MES, PERIODO, F_INICIAL, F_FINAL) VALUES ('CV1', "
        "'2026', '03', '01', " +
        sql_date(3, 1) + ", " + sql_date(3, 31) + ")");
    exec("DELETE FROM HCC");
    // With this row in place the posting has to update HCC, while in HCM it has to insert.
    exec(
        "INSERT INTO HCC (ANO, MES, PERIODO, CCOSTO, CONCEPTO, HORAS, VALOR) VALUES "
        "('2026', '03', '01', 'CC1', '0001', 2, 500)");
    instalments("('E000001', 'PE000001', 1, 500, 0)");
    exec(
        "INSERT INTO HIP (N_PRESTAMO, EMPLEADO, MONTO_T, ACUM_PAG) VALUES ('PE000001', "
        "'E000001', 1, 1)");
    variable("DACA:Actces", "S");
    exec("UPDATE PCE SET CPTO_CES1 = '0001'");
    const std::vector<std::string> before = snapshot();
    ASSERT_TRUE(post()) << out.all();
    // Guards the last comparison: a posting that wrote nothing would also leave two equal
    // snapshots.
    EXPECT_NE(snapshot(), before);
    shared::JournalRecords records;
    ASSERT_TRUE(records.read(company.first_settlement, {posting::kProcess}, {})) << records.error();
    EXPECT_GT(records.entries().size(), 8u);
    {
      // The caller opens and commits the transaction around the reversal, and the block closes it
      // before the tables are read again.
      db::Transaction tx;
      const shared::Undone u = shared::undo_journal(company.first_settlement, posting::kProcess);
      ASSERT_TRUE(u) << u.error;
      ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(snapshot(), before);
  }
}

// While it lives, the database refuses every row added to the table.
class RefuseInsert {
 public:
  // The trigger and its function have fixed names, so only one such object may live at a time.
  // PostgreSQL needs a function for the trigger to call; the other engine takes the body inside
  // the trigger. The table's name goes into the statement as it stands.
  explicit RefuseInsert(std::string table) : table_(std::move(table)) {
    db::native_session()
        << (dbtest::pg_engine()
                ? "CREATE FUNCTION klld_refuse_insert() RETURNS trigger LANGUAGE plpgsql AS "
                  "'BEGIN RAISE EXCEPTION ''refused''; END'; CREATE TRIGGER klld_refuse_insert "
                  "BEFORE INSERT ON " +
                      table_ + " FOR EACH ROW EXECUTE FUNCTION klld_refuse_insert()"
                : "CREATE TRIGGER klld_refuse_insert BEFORE INSERT ON " + table_ +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // The trigger goes first, because PostgreSQL does not drop a function that a trigger still uses.
  ~RefuseInsert() {
    const db::Status st =
        db::execute(dbtest::pg_engine() ? "DROP TRIGGER IF EXISTS klld_refuse_insert ON " + table_ +
                                              "; DROP FUNCTION IF EXISTS klld_refuse_insert()"
                                        : std::string("DROP TRIGGER IF EXISTS klld_refuse_insert"));
    EXPECT_EQ(st.code, db::kOk) << st.driver;
  }

 private:
  std::string table_;
};

// Severance and the agreement are set up so that every table of the map gets an insert to refuse.
// The rounds need no cleaning between them, since each failed posting must leave the database as
// it found it.
TEST_F(LineEffects, AFailedWriteFailsTheSettlementAndLeavesNothing) {
  variable("DACA:Actces", "S");
  exec("UPDATE PCE SET CPTO_CES1 = '0001'");
  concept_variable("0001", "Daca:PasarNVNV", "S");
  exec("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES ('E000001', 'CV1', ' ')");
  exec(
      "INSERT INTO CPV (CONVENIO, ANO, MES, PERIODO, F_INICIAL, F_FINAL) VALUES ('CV1', '2026', "
      "'03', '01', " +
      sql_date(3, 1) + ", " + sql_date(3, 31) + ")");
  const std::map<std::string, std::string> lines = {{"MCN", " ERROR AL CREAR MCN "},
                                                    {"CES", "ERROR ADD(CES) EMPLEADO E000001"},
                                                    {"HCC", " HCC"},
                                                    {"HCM", " HCM"},
                                                    {"HIP", " HIP"},
                                                    {"NVNV", " NVNV E000001 0001"},
                                                    {"LQEMOV", " ERROR LQEMOV "}};
  for (const auto& [table, line] : lines) {
    SCOPED_TRACE(table);
    // Otherwise the closing line of an earlier round would satisfy the check of this one.
    out.lines.clear();
    {
      RefuseInsert refuse(table);
      EXPECT_FALSE(post());
    }
    EXPECT_TRUE(out.has_line(line)) << out.all();
    EXPECT_TRUE(out.has_line(" FINALIZA con fallo PROCESO PROCEDURE RETURN ")) << out.all();
    EXPECT_EQ(state(), "");
    // All seven tables are counted in each round, because steps that ran before the refused insert
    // had already written rows of their own.
    for (const char* t : {"MCN", "CES", "HCC", "HCM", "HIP", "NVNV", "LQEMOV"})
      EXPECT_EQ(number(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
    // A value of 200300 would mean that the loan's payment outlived the failed posting.
    EXPECT_EQ(number("SELECT ACUM_PAG FROM MSP"), 200000);
  }
}

}  // namespace
}  // namespace postingtest

namespace postingtest {
namespace {

// A text that names the month keeps its leading zero or blank and loses only trailing blanks, so
// "05" and " 5" stay different. If it is empty or names another month, the number is written in
// two places filled with a blank: 5 gives " 5", and 12 with " 5" gives "12".
TEST(HcmMonth, IsWrittenAsTheAccumulationMonthIs) {
  struct Case {
    int month;
    const char* mes;
    const char* want;
  };
  for (const Case& c :
       {Case{5, "05", "05"}, Case{5, " 5", " 5"}, Case{5, "5 ", "5"}, Case{5, "5", "5"},
        Case{12, "12", "12"}, Case{12, " 5", "12"}, Case{5, "", " 5"}})
    EXPECT_EQ(posting::lines::hcm_month(c.month, c.mes), c.want) << c.month << " '" << c.mes << "'";
}

}  // namespace
}  // namespace postingtest

namespace postingtest {
namespace {

// A key another process took is tried again with the next stamp.
TEST_F(LineEffects, AnAgreementNoveltyWhoseKeyIsTakenGetsTheNextOne) {
  rt::fix_clock(rt::time_of(9, 0, 0));
  concept_variable("0001", "Daca:PasarNVNV", "S");
  exec("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES ('E000001', 'CV1', ' ')");
  exec(
      "INSERT INTO CPV (CONVENIO, ANO, MES, PERIODO, F_INICIAL, F_FINAL) VALUES ('CV1', '2026', "
      "'03', '01', " +
      sql_date(3, 1) + ", " + sql_date(3, 31) + ")");
  // The test draws one stamp itself, so the posting's first one is a hundredth later. That key is
  // occupied on purpose, and the novelty must end up with the stamp after it, plus 2.
  const run::Stamp now = run::next_stamp();
  const std::string taken = now.ymd() + std::to_string(now.hundredths + 1);
  exec("INSERT INTO NVNV (CNSNVNV, CONCEPTO) VALUES ('" + taken + "', 'XXXX')");
  ASSERT_TRUE(post()) << out.all();
  db::Table<NVNVRecord> t;
  EXPECT_EQ(rows(t, "SELECT * FROM NVNV WHERE CONCEPTO = '0001'", {"CNSNVNV"}),
            std::vector<std::string>{now.ymd() + std::to_string(now.hundredths + 2)});
}

}  // namespace
}  // namespace postingtest
