// KLLD:CptLiqDef over a small company: which lines it prints and where (state, in-kind lines,
// re-settlements, missing rows, the concept range, the self-service condition), the employee
// heading and totals, the ".syt" lines and the export rows summed per employee, concept,
// settlement date and seniority date, and the contract-history switch.
#include <gtest/gtest.h>

#include "cptliqdef_fixture.h"
#include "payments/cptliqdef_sheet.h"
#include "shared/module_globals.h"
#include "support/user_settings.h"

namespace sheettest {
namespace {

constexpr int kArea = 2292;  // where the report area starts: under the page header

class DetailedSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    c = company();
    first = c.first;
  }
  Company c;
  int first = 0;
};

// The lines each state code lets in, one detail per line, the heading once per employee.
TEST_F(DetailedSheet, StatesAndTheirLines) {
  const struct {
    const char* state;
    std::string body;
  } cases[] = {
      {"2",
       "|||E1|PEREZ ANA|15.06.2024|15.06.2024|180|1,500,000|S1|Centro|01.02.2019|"
       "0010|Sueldo|8.00|1,000|0|900|0020|Descuento|0.00|0|300|0|"
       "0010|Sueldo|0.00|11|0|0|0010|Sueldo|0.00|11|0|0|"
       "PEREZ ANA|Total para empleado|1,021|300|721|Total por||1,021|300|721|"},
      {"X",
       "|||E2|GOMEZ LUIS|15.06.2024|15.06.2024|180|1,500,000|S1|Centro|01.05.2018|"
       "0010|Sueldo|0.00|5|0|0|0020|Descuento|0.00|0|50|0|"
       "GOMEZ LUIS|Total para empleado|5|50|-45|Total por||5|50|-45|"},
  };
  for (const auto& c : cases) {
    scope(c.state);
    const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
    ASSERT_TRUE(got.result.ok()) << script().report();
    ASSERT_EQ(got.pages.size(), 1u) << c.state;
    const std::string body = joined_texts(got.pages, kArea);
    EXPECT_EQ(body.substr(0, body.find("Total General")), c.body) << c.state;
  }
}

// The page as drawn, under the page header: the break heading, the employee's heading on two
// lines, the details, the employee's and the break's totals, the grand totals at the foot.
TEST_F(DetailedSheet, PageDump) {
  scope("X");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  ASSERT_EQ(got.pages.size(), 1u);
  const std::string below = dump_from(got.pages[0], kArea);
  // The "Total para empleado" net keeps its minus under "@n14".
  EXPECT_EQ(below, R"(T 354 2332 1500 146 L 8 N ""
T 1904 2332 2500 146 L 8 N ""
T 4454 2332 3900 146 L 8 N ""
T 354 2532 1000 146 L 8 N "E2"
T 1404 2532 1300 146 L 8 N "GOMEZ LUIS"
T 2754 2532 750 146 L 8 N "15.06.2024"
T 3554 2532 750 146 L 8 N "15.06.2024"
T 5054 2532 1050 146 R 8 N "180"
T 7254 2532 1000 146 R 8 N "1,500,000"
T 354 2678 700 146 L 8 N "S1"
T 1104 2678 1600 146 L 8 N "Centro"
T 2754 2678 750 146 L 8 N "01.05.2018"
T 354 2824 400 146 L 8 N "0010"
T 954 2824 1750 146 L 8 N "Sueldo"
T 4354 2824 650 146 R 8 N "0.00"
T 5054 2824 1050 146 R 8 N "5"
T 6154 2824 1050 146 R 8 N "0"
T 7254 2824 1000 146 R 8 N "0"
T 354 2970 400 146 L 8 N "0020"
T 954 2970 1750 146 L 8 N "Descuento"
T 4354 2970 650 146 R 8 N "0.00"
T 5054 2970 1050 146 R 8 N "0"
T 6154 2970 1050 146 R 8 N "50"
T 7254 2970 1000 146 R 8 N "0"
T 354 3116 2300 146 L 8 N "GOMEZ LUIS"
T 2754 3116 1550 146 L 8 N "Total para empleado"
T 5054 3116 1050 146 R 8 N "5"
T 6154 3116 1050 146 R 8 N "50"
T 7254 3116 1050 146 R 8 N "-45"
T 354 3292 600 146 L 8 N "Total por"
T 1004 3292 3300 146 L 8 N ""
T 5054 3292 1050 146 R 8 N "5"
T 6154 3292 1050 146 R 8 N "50"
T 7254 3292 1050 146 R 8 N "-45"
T 365 10446 2000 146 L 8 N "Total General ......."
T 5065 10446 1050 146 R 8 N "5"
T 6165 10446 1050 146 R 8 N "50"
T 7265 10446 1050 146 R 8 N "-45"
)");
}

// "Todas" sends no state clause and keeps blank, '1', '2' and 'X' row by row: E3 ('D') is out.
TEST_F(DetailedSheet, AllStatesKeepsTheFourListedStates) {
  scope("T");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  const std::string body = joined_texts(got.pages, kArea);
  EXPECT_NE(body.find("|E1|PEREZ ANA|"), std::string::npos);
  EXPECT_NE(body.find("|E2|GOMEZ LUIS|"), std::string::npos);
  EXPECT_EQ(body.find("RUIZ"), std::string::npos);
  EXPECT_NE(body.find("Total General .......|1,026|350|676|"), std::string::npos) << body;
}

TEST_F(DetailedSheet, FileLinesAndExportRows) {
  scope("2");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  EXPECT_EQ(
      got.syt,
      "E1,PEREZ ANA,15.06.2024,15.06.2024,01.02.2019,01.03.2021,0000000180,000000001500000,"
      "0010,Sueldo,  8.00,000000000001000,000000000000000,000000000000900,000000000001000,\r\n"
      "E1,PEREZ ANA,15.06.2024,15.06.2024,01.02.2019,01.03.2021,0000000180,000000001500000,"
      "0020,Descuento,  0.00,000000000000000,000000000000300,000000000000000,"
      "-00000000000300,\r\n"
      "E1,PEREZ ANA,20.06.2024,22.06.2024,01.02.2019,01.03.2021,0000000020,000000001500000,"
      "0010,Sueldo,  0.00,000000000000011,000000000000000,000000000000000,000000000000011,\r\n"
      "E1,PEREZ ANA,20.06.2024,22.06.2024,01.02.2019,01.03.2021,0000000020,000000001500000,"
      "0010,Sueldo,  0.00,000000000000011,000000000000000,000000000000000,000000000000011,\r\n");
  const std::string f = std::to_string(day(15)), s = std::to_string(day(22)),
                    seniority = std::to_string(day(1, 2, 2019));
  using Row = std::vector<std::string>;
  EXPECT_EQ(got.export_rows, (std::vector<Row>{
                                 {"E1", "PEREZ ANA", f, seniority, "0010", "Sueldo", "8.00",
                                  "1000.00", "0.00", "900.00", "1000.00"},
                                 {"E1", "PEREZ ANA", s, seniority, "0010", "Sueldo", "0.00",
                                  "21.20", "0.00", "0.00", "21.20"},
                                 {"E1", "PEREZ ANA", f, seniority, "0020", "Descuento", "0.00",
                                  "0.00", "300.00", "0.00", "-300.00"},
                             }));
}

TEST_F(DetailedSheet, ConceptRangeOnlyWhenTheSwitchIsOn) {
  for (const char* on : {"1", "0"}) {
    scope("2", on, "0020", "0020");
    const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
    ASSERT_TRUE(got.result.ok()) << script().report();
    const std::string body = joined_texts(got.pages, kArea);
    EXPECT_NE(body.find("|Descuento|"), std::string::npos) << on;
    EXPECT_EQ(body.find("|Sueldo|") == std::string::npos, std::string(on) == "1") << on;
  }
}

// A restricted user sees only the settlements his condition lets in.
TEST_F(DetailedSheet, SelfServiceConditionApplies) {
  self_service("LQE.EMPLEADO <> 'E1'");
  scope("T");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  const std::string body = joined_texts(got.pages, kArea);
  EXPECT_EQ(body.find("PEREZ"), std::string::npos) << body;
  EXPECT_NE(body.find("GOMEZ LUIS"), std::string::npos) << body;
}

// With direct contracts the seniority is the settlement's entry date and the branch that of
// the contract-history row of the retirement date; the second settlement keeps its heading.
TEST_F(DetailedSheet, ContractHistorySwitch) {
  testsupport::variable("Fc025:Mnj_Contrat", "S");
  contract("E1", day(1, 1, 2023), "S1");
  contract("E1", day(15), "S2");
  scope("2");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  const std::string body = joined_texts(got.pages, kArea);
  EXPECT_EQ(body.substr(0, body.find("0010")),
            "|||E1|PEREZ ANA|15.06.2024|15.06.2024|180|1,500,000|S2|Norte|01.03.2021|")
      << body;
  EXPECT_NE(got.syt.find("E1,PEREZ ANA,15.06.2024,15.06.2024,01.03.2021,01.03.2021,"),
            std::string::npos);
  ASSERT_FALSE(got.export_rows.empty());
  EXPECT_EQ(got.export_rows[0][3], std::to_string(day(1, 3, 2021)));
}

// A line whose concept is gone: the stop box, then the line is left out.
TEST_F(DetailedSheet, MissingConceptStopsThenSkipsTheLine) {
  line(first, {.code = "0099", .valor = 1});
  script().stop_answer(" CPT ", ui::StopChoice::GoOn);
  scope("2");
  const auto got = run_report(payments::kCptLiqDef, payments::cptliqdef_work);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(script().stops().size(), 1u);
  EXPECT_EQ(got.syt.find("0099"), std::string::npos);
  EXPECT_NE(joined_texts(got.pages, kArea).find("Total para empleado|1,021|300|721|"),
            std::string::npos);
}

}  // namespace
}  // namespace sheettest
