// KLLD:CptLiqRes over the same company: one printed line per run of an employee's lines with
// the dates, salary and branch of its last line, and one ".syt" line and export row per
// employee and retirement date, also when the order interleaves employees.
#include <gtest/gtest.h>

#include "cptliqdef_fixture.h"
#include "payments/cptliqdef_sheet.h"
#include "shared/module_globals.h"

namespace sheettest {
namespace {

constexpr int kArea = 1531;

class SummarisedSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    company();
  }
};

// Two settlements of one employee: one printed line with the sums of both, two file lines
// and two export rows.
TEST_F(SummarisedSheet, OneLinePerEmployeeOneRowPerSettlement) {
  scope("2");
  const auto got = run_report(payments::kCptLiqRes, payments::cptliqres_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  ASSERT_EQ(got.pages.size(), 1u);
  const std::string body = joined_texts(got.pages, kArea);
  EXPECT_EQ(body.substr(0, body.find("Total General")),
            "|||E1|PEREZ ANA|20.06.2024|01.02.2019|1,500,000|S2|Norte|1,021|300|721|"
            "Total por||1,021|300|721|")
      << body;
  EXPECT_NE(body.find("Total General .......|1,021|300|721|"), std::string::npos) << body;
  EXPECT_EQ(got.syt,
            "E1,PEREZ ANA,15.06.2024,01.02.2019,000000001500000,0000000008,000000000001000,"
            "000000000000300,000000000000700,\r\n"
            "E1,PEREZ ANA,20.06.2024,01.02.2019,000000001500000,0000000000,000000000000021,"
            "000000000000000,000000000000021,\r\n");
  const std::string seniority = std::to_string(day(1, 2, 2019));
  using Row = std::vector<std::string>;
  EXPECT_EQ(got.export_rows,
            (std::vector<Row>{{"E1", "PEREZ ANA", std::to_string(day(15)), seniority, "1500000.00",
                               "8.00", "1000.00", "300.00", "700.00"},
                              {"E1", "PEREZ ANA", std::to_string(day(20)), seniority, "1500000.00",
                               "0.00", "21.20", "0.00", "21.20"}}));
}

// The landscape page under its header: the break heading, one line per employee, the totals.
TEST_F(SummarisedSheet, PageDump) {
  scope("2");
  const auto got = run_report(payments::kCptLiqRes, payments::cptliqres_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  ASSERT_EQ(got.pages.size(), 1u);
  EXPECT_EQ(dump_from(got.pages[0], kArea), R"(L 240 1543 10740 1543 10
T 250 1571 2000 146 L 8 N ""
T 2350 1571 3500 146 L 8 N ""
T 5950 1571 4700 146 L 8 N ""
T 250 1771 900 146 L 8 N "E1"
T 1200 1771 2100 146 L 8 N "PEREZ ANA"
T 3350 1771 700 146 L 8 N "20.06.2024"
T 4100 1771 700 146 L 8 N "01.02.2019"
T 4850 1771 850 146 R 8 N "1,500,000"
T 5800 1771 500 146 L 8 N "S2"
T 6350 1771 950 146 L 8 N "Norte"
T 7350 1771 1100 146 R 8 N "1,021"
T 8500 1771 1100 146 R 8 N "300"
T 9600 1771 1100 146 R 8 N "721"
T 250 1947 600 146 L 8 N "Total por"
T 900 1947 6300 146 L 8 N ""
T 7350 1947 1100 146 R 8 N "1,021"
T 8500 1947 1100 146 R 8 N "300"
T 9600 1947 1100 146 R 8 N "721"
T 240 8071 2000 146 L 8 N "Total General ......."
T 7340 8071 1100 146 R 8 N "1,021"
T 8490 8071 1100 146 R 8 N "300"
T 9590 8071 1100 146 R 8 N "721"
)");
}

// An order that puts E2 between E1's settlements prints E1 twice, but the file and the export
// keep one row per settlement; "Todas" leaves the reversed settlement out whole.
TEST_F(SummarisedSheet, InterleavingOrderAndAllStates) {
  scope("T");
  GLO.ORDEN = "LQD.DPTO";
  const auto got = run_report(payments::kCptLiqRes, payments::cptliqres_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  const std::string body = joined_texts(got.pages, kArea);
  EXPECT_EQ(body.substr(0, body.find("Total por")),
            "|||E1|PEREZ ANA|15.06.2024|01.02.2019|1,500,000|S1|Centro|1,000|300|700|"
            "E2|GOMEZ LUIS|15.06.2024|01.05.2018|1,500,000|S1|Centro|5|50|-45|"
            "E1|PEREZ ANA|20.06.2024|01.02.2019|1,500,000|S2|Norte|21|0|21|")
      << body;
  EXPECT_EQ(body.find("RUIZ"), std::string::npos);
  ASSERT_EQ(got.export_rows.size(), 3u);
  EXPECT_EQ(got.export_rows[2][0], "E2");
  EXPECT_EQ(got.export_rows[2][8], "-45.00");
  EXPECT_NE(got.syt.find("E2,GOMEZ LUIS,15.06.2024,01.05.2018,000000001500000,0000000000,"
                         "000000000000005,000000000000050,-00000000000045,\r\n"),
            std::string::npos)
      << got.syt;
}

}  // namespace
}  // namespace sheettest
