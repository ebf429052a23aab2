// The three payment relations through the report frame, on both engines: which settlements
// each takes (state, date kind, payment form, bank bounds, branch switch), once each and with
// its "Total a Pagar"; their groups and totals on the pages; the comma-separated file byte
// for byte; the export rows; the run log with and without the trace; a refused statement.
#include <gtest/gtest.h>

#include <filesystem>

#include "payments/relpag_rows.h"
#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "relation_fixture.h"
#include "shared/module_globals.h"
#include "suite/output_folder.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"
#include "support/user_settings.h"

namespace paytest {
namespace {

namespace fs = std::filesystem;
using payments::Relation;
using V = std::vector<std::string>;

rt::Date june(int day) {
  return rt::date(6, day, 2024);
}

class RelationReports : public RelationTest {
 protected:
  void SetUp() override {
    RelationTest::SetUp();
    if (IsSkipped()) return;
    std::string pattern = (fs::temp_directory_path() / "klld-relacion-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    suite::set_output_folder(folder_);
    // The process keeps its run-log file; each test's lies in its own folder.
    suite::set_run_log_file(folder_ + "/RRU.TXT");
    report::printer().set_devices({"Oficina"});
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
    worker("E1", "PEREZ", "ANA", "111-1", june(1) - 400);
    worker("E2", "GOMEZ", "LUIS", "222-2", june(1) - 800);
    worker("E3", "RUIZ", "MARIA", "333-3", june(1) - 900);
    bank("07", "BANCO SIETE");
    bank("09", "BANCO NUEVE");
    branch("AMA1", "Sucursal Norte");
    // E1: two settlements; the first with a deduction, a line in kind, a line of a concept that
    // is gone and partial severance paid: 1000 - 300 - 100 = 600.
    s1 = settlement({.employee = "E1", .retired = june(30), .partial = 100});
    settlement_line(s1, "0010", 1000, " ", "AMA1", "A");
    settlement_line(s1, "0020", 300, " ", "", "C");
    settlement_line(s1, "0010", 70, "2");
    settlement_line(s1, "0099", 50);
    s2 = settlement({.employee = "E1", .retired = june(15), .sucursal = "S2"});
    settlement_line(s2, "0010", 200);
    // E2: paid in cash, a net below zero.
    s3 = settlement({.employee = "E2", .estado = "1", .forma = "EF", .banco = "09"});
    settlement_line(s3, "0010", 500);
    settlement_line(s3, "0020", 600);
    // E9 has no employee row: its net still counts.
    s4 = settlement({.employee = "E9"});
    settlement_line(s4, "0010", 400, " ", "", "B");
    // A re-settlement never appears; a state outside the four is left out of "Todas".
    const int s5 = settlement({.employee = "E1", .indreliq = "1"});
    settlement_line(s5, "0010", 999);
    const int s6 = settlement({.employee = "E2", .estado = "Z"});
    settlement_line(s6, "0010", 100);
    s7 = settlement({.employee = "E3", .retired = june(20), .estado = "X"});
    settlement_line(s7, "0010", 50);
    GLO.FCH = "R";
    GLO.F_D = june(1);
    GLO.F_H = june(30);
    GLO.CODESTADO = "2";
    GLO.TOMA_SUC = 0;
    GLO.DESDE = "07";
    GLO.HASTA = "09";
  }
  void TearDown() override {
    suite::set_output_folder({});
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  static void worker(const char* code, const char* apellido, const char* nombre,
                     const char* account, rt::Date since) {
    EMP.clear();
    EMP.EMPLEADO = code;
    EMP.APELLIDO = apellido;
    EMP.NOMBRE = nombre;
    EMP.CTA_BCO = account;
    EMP.F_ANTIGUEDAD = since;
    EMP.CDGCIA = "CIA1";
    ASSERT_TRUE(EMP.add()) << EMP.driver_error();
  }
  documents::testing::Capture run_relation(Relation which, const char* destination = "Archivo") {
    new_script();
    documents::testing::expect_windows(script());
    return documents::testing::run(payments::relation_definition(which),
                                   payments::relation_work(which), {.destination = destination},
                                   script());
  }
  // The employees of the export rows of the relation by break (column 3), or of a bank
  // relation (column 2).
  static V column(const documents::testing::Capture& c, size_t i) {
    V out;
    for (const auto& row : c.export_rows) out.push_back(i < row.size() ? row[i] : "");
    return out;
  }
  static std::string page_text(const documents::testing::Capture& c) {
    std::string all;
    for (const std::string& p : c.pages) all += p;
    return all;
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s7 = 0;
  std::string folder_;
};

TEST_F(RelationReports, TheBreakRelationTakesEachSettlementOnceWithWhatIsToBePaid) {
  const auto c = run_relation(Relation::ByBreak);
  ASSERT_TRUE(c.result.ok()) << script().report();
  // One line per settlement, in employee and retirement order, each with its own net: the
  // second settlement of E1 shows 600, not the employee's 800 so far.
  const std::string head = rt::to_latin1(
      "Rompimiento,Descripción Rompimiento,Empleado,Nombres,Sucursal,Descripción "
      "Sucursal,Cuenta Banco,Neto,Nro,\r\n");
  EXPECT_EQ(c.syt,
            head +
                ",,E1,PEREZ ANA,,,111-1,000000000200.00,000000000000001,\r\n"
                ",,E1,PEREZ ANA,AMA1,Sucursal Norte,111-1,000000000600.00,000000000000001,\r\n"
                ",,E9,,,,,000000000400.00,000000000000001,\r\n");
  const std::string pages = page_text(c);
  EXPECT_TRUE(has(pages, "Relaciones de Pago de Liquidacion Definitiva")) << pages;
  EXPECT_TRUE(has(pages, "1,200.00")) << pages;  // the grand total
  EXPECT_FALSE(has(pages, "800.00")) << pages;
  // The export: one row per employee, branch and account.
  EXPECT_EQ(column(c, 2), (V{"E1", "E1", "E9"}));
  EXPECT_EQ(column(c, 0), (V{"", "AMA1", ""}));
}

TEST_F(RelationReports, EachStateAndDateKindSelectsItsSettlements) {
  const struct {
    const char* state;
    const char* date_kind;
    rt::Date from, to;
    V employees;
  } cases[] = {
      {"2", "R", june(1), june(30), {"E1", "E1", "E9"}},
      {"", "R", june(1), june(30), {}},
      {"1", "R", june(1), june(30), {"E2"}},
      {"X", "L", june(1), june(30), {"E3"}},
      {"T", "R", june(1), june(30), {"E1", "E1", "E2", "E3", "E9"}},
      {"T", "C", june(16), june(30), {"E1", "E2", "E3", "E9"}},
      {"2", "R", june(16), june(16), {}},
  };
  for (const auto& k : cases) {
    GLO.CODESTADO = k.state;
    GLO.FCH = k.date_kind;
    GLO.F_D = k.from;
    GLO.F_H = k.to;
    const auto c = run_relation(Relation::ByBreak);
    ASSERT_TRUE(c.result.ok()) << script().report();
    V got;
    for (const auto& row : c.export_rows) got.push_back(row[2]);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, k.employees) << "state '" << k.state << "' " << k.date_kind;
  }
}

TEST_F(RelationReports, AnOrderThatInterleavesASettlementsLinesStillTakesItOnce) {
  // The break on the line's department puts E9 (department B) between the lines A and C of
  // E1's first settlement.
  GLO.FILTRADO = "LQD:DPTO >= 'A' AND LQD:DPTO <= 'Z'";
  GLO.ORDEN = "LQD:DPTO";
  const auto c = run_relation(Relation::ByBreak);
  ASSERT_TRUE(c.result.ok()) << script().report();
  const std::string pages = page_text(c);
  EXPECT_TRUE(has(pages, "1,200.00")) << pages;
  EXPECT_FALSE(has(pages, "1,800.00")) << pages;
  EXPECT_EQ(GLO.FILTRADO.text(), "LQD.DPTO >= 'A' AND LQD.DPTO <= 'Z'");  // kept with '.'
}

TEST_F(RelationReports, APaymentFormFiltersUnlessACriterionNamesOne) {
  GLO.CODESTADO = "T";
  const struct {
    const char* form;
    const char* filter;
    V employees;
  } cases[] = {
      {"EF", "", {"E2"}},
      {"TR", "", {"E1", "E1", "E3", "E9"}},
      {"T'R", "", {}},  // a quote stays in the literal
      {"TR", "LQE:FORMAPAGO >= 'EF' AND LQE:FORMAPAGO <= 'EF'", {"E2"}},
  };
  for (const auto& k : cases) {
    GLO.FORMAPAGO = k.form;
    GLO.FILTRADO = k.filter;
    const auto c = run_relation(Relation::ByBreak);
    ASSERT_TRUE(c.result.ok()) << script().report();
    V got = column(c, 2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, k.employees) << k.form << " " << k.filter;
  }
}

TEST_F(RelationReports, BankBoundsAreClippedAndPairedWithTheBranch) {
  GLO.CODESTADO = "T";
  const struct {
    bool branch;
    const char* from;
    const char* to;
    const char* form;
    V employees;
  } cases[] = {
      // Nets above 0 only: E2's -100 is left out; a blank form takes every form.
      {false, "07", "09", "", {"E1", "E1", "E3", "E9"}},
      {false, "07   ", "07  ", "TR", {"E1", "E1", "E3", "E9"}},
      // Bank and branch as a pair; a bound without a branch takes all of its bank's.
      {true, "07  S1", "07  S1", "", {"E1", "E3", "E9"}},
      {true, "07  S2", "09", "", {"E1"}},
      {true, "07", "07  S1", "", {"E1", "E3", "E9"}},
      {false, "0'7", "0'7", "", {}},
  };
  for (const auto& k : cases) {
    GLO.TOMA_SUC = k.branch;
    GLO.DESDE = k.from;
    GLO.HASTA = k.to;
    GLO.FORMAPAGO = k.form;
    const auto c = run_relation(Relation::ByBank, "Oficina");
    ASSERT_TRUE(c.result.ok()) << script().report();
    V got = column(c, 1);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, k.employees) << k.branch << " '" << k.from << "' '" << k.to << "'";
  }
}

TEST_F(RelationReports, TheBankRelationsGroupByBankAndBranchAndTotalThem) {
  GLO.CODESTADO = "T";
  const auto by_bank = run_relation(Relation::ByBank);
  ASSERT_TRUE(by_bank.result.ok()) << script().report();
  EXPECT_TRUE(by_bank.syt_exists);
  EXPECT_EQ(by_bank.syt, "");  // no comma-separated lines of their own
  const std::string pages = page_text(by_bank);
  for (const char* part : {"07 S1 BANCO SIETE", "07 S2 BANCO SIETE", "Total por", "PEREZ ANA"})
    EXPECT_TRUE(has(pages, part)) << part << "\n" << pages;
  // Each settlement of E1 its own line with its own net.
  EXPECT_TRUE(has(pages, "600")) << pages;
  EXPECT_EQ(column(by_bank, 0), (V{"07 S1 BANCO SIETE", "07 S1 BANCO SIETE", "07 S1 BANCO SIETE",
                                   "07 S2 BANCO SIETE"}));

  const auto totals = run_relation(Relation::BankTotals);
  ASSERT_TRUE(totals.result.ok()) << script().report();
  ASSERT_EQ(totals.export_rows.size(), 2u);
  EXPECT_EQ(totals.export_rows[0][0], "07 S1 BANCO SIETE");
  EXPECT_EQ(totals.export_rows[0][1], "3");
  EXPECT_EQ(totals.export_rows[0][2], "1050.00");
  EXPECT_EQ(totals.export_rows[1][1], "1");
  const std::string total_pages = page_text(totals);
  EXPECT_FALSE(has(total_pages, "PEREZ ANA")) << total_pages;  // totals only
  EXPECT_TRUE(has(total_pages, "1,250")) << total_pages;
}

TEST_F(RelationReports, TheRunLogShowsTheTraceOnlyWhenAskedFor) {
  testsupport::ScriptOpener opener(script());
  testsupport::variable("Klld:RelPagDebug", "0", "Numerica");
  auto c = run_relation(Relation::ByBreak, "Oficina");
  ASSERT_TRUE(c.result.ok()) << script().report();
  EXPECT_TRUE(script().texts_shown().empty());

  testsupport::variable("Klld:RelPagDebug", "1", "Numerica");
  c = run_relation(Relation::ByBreak, "Oficina");
  ASSERT_TRUE(c.result.ok()) << script().report();
  ASSERT_EQ(script().texts_shown().size(), 1u) << script().report();
  const V log = testsupport::lines_of_file(script().texts_shown()[0].file);
  for (const std::string part :
       {" Para El Reporte Klld:RelPagLiqDef ", "   El Usuario ANA De la Empresa CIA1",
        " FILTRADO LQE SELECT * FROM LQE, LQD WHERE ", " FILTRADO LQD ",
        " LQE:EMPLEADO E1 LQE:F_RETIRO 15.06.2024", " LOC:NETO 600",
        " LQE:EMPLEADO E9 LQE:F_RETIRO 30.06.2024"})
    EXPECT_TRUE(testsupport::has_line(log, part)) << part;
}

TEST_F(RelationReports, DirectContractsShowTheSettlementsEntryDate) {
  testsupport::variable("Fc025:Mnj_Contrat", "S");
  const auto c = run_relation(Relation::ByBreak);
  ASSERT_TRUE(c.result.ok()) << script().report();
  ASSERT_FALSE(c.export_rows.empty());
  EXPECT_EQ(c.export_rows[0][4], std::to_string(rt::date(1, 15, 2020)));
}

TEST_F(RelationReports, ARefusedStatementStopsWithItAndPrintsNothing) {
  GLO.FILTRADO = "LQE:NO_SUCH_COLUMN = 1";
  new_script();
  documents::testing::expect_windows(script());
  script().stop_answer("LQE", ui::StopChoice::GoOn);
  const auto c = documents::testing::run(payments::relation_definition(Relation::ByBreak),
                                         payments::relation_work(Relation::ByBreak),
                                         {.destination = "Archivo"}, script());
  EXPECT_FALSE(c.result.ok());
  ASSERT_EQ(script().stops().size(), 1u);
  EXPECT_NE(script().stops()[0].request.statement.find("NO_SUCH_COLUMN"), std::string::npos);
  EXPECT_TRUE(c.export_rows.empty());
}

}  // namespace
}  // namespace paytest
