// KLLD:TotCptLiqDef over the small company: a printed line per concept with the group's and
// the running totals, the ".syt" header in Latin-1 and a line per line that passed every rule,
// export rows per concept with exact sums; the edge cases of the rows; and its launcher.
#include <gtest/gtest.h>

#include "cptliqdef_fixture.h"
#include "payments/cptliqdef_sheet.h"
#include "payments/payments.h"
#include "platform/rt/picture.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

namespace sheettest {
namespace {

constexpr int kArea = 2292;

class ConceptTotals : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    c = company();
  }
  // The state and the concepts 0010 to 0030 over June.
  documents::testing::Capture totals(const char* state = "2", const char* from = "0010",
                                     const char* to = "0030") {
    scope(state, "0", from, to);
    auto got = run_report(payments::kTotCptLiqDef, payments::totcpt_work);
    EXPECT_TRUE(got.result.ok()) << script().report();
    return got;
  }
  static std::string body(const documents::testing::Capture& got) {
    return joined_texts(got.pages, kArea);
  }
  Company c;
};

TEST_F(ConceptTotals, ALinePerConceptTheGroupAndTheRunningTotals) {
  const auto got = totals();
  ASSERT_EQ(got.pages.size(), 1u);
  // No criteria: one group with an empty heading, whose totals are the last page's.
  EXPECT_EQ(body(got),
            "|||0010|Sueldo|8.00|1,021|0|1,021|0020|Descuento|0.00|0|300|-300|"
            "Total por||1,021|300|721|Total General .......|1,021|300|721|");
}

TEST_F(ConceptTotals, FileWithItsAccentedHeaderAndExactExportSums) {
  const auto got = totals();
  EXPECT_EQ(got.syt,
            "Rompimiento,Campo Rompimiento,Descripci\xf3n Rompimiento,Horas,Valor,Valor "
            "Deducci\xf3n,Neto,\r\n"
            ",,,  8.00,00000000001000,00000000000000,00000000001000,\r\n"
            ",,,  0.00,00000000000011,00000000000000,00000000000011,\r\n"
            ",,,  0.00,00000000000011,00000000000000,00000000000011,\r\n"
            ",,,  0.00,00000000000000,00000000000300,-0000000000300,\r\n");
  using Row = std::vector<std::string>;
  EXPECT_EQ(got.export_rows,
            (std::vector<Row>{{"0010", "Sueldo", "8.00", "1021.20", "0.00", "1021.20"},
                              {"0020", "Descuento", "0.00", "0.00", "300.00", "-300.00"}}));
}

// Two lines of 10.60: 21.20 kept, 21 through the column's picture (not 20); sums beyond what
// 32 bits hold stay whole.
TEST_F(ConceptTotals, ExportSumsAreExact) {
  GLO.F_D = day(16);
  scope("2", "0", "0010", "0010");
  GLO.F_D = day(16);
  auto got = run_report(payments::kTotCptLiqDef, payments::totcpt_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  ASSERT_EQ(got.export_rows.size(), 1u);
  EXPECT_EQ(got.export_rows[0][3], "21.20");
  EXPECT_EQ(rt::format(std::stod(got.export_rows[0][3]), "@n-14"), "            21");

  line(c.second, {.code = "0030", .valor = 2000000000});
  line(c.second, {.code = "0030", .valor = 2000000000.5});
  new_script();
  scope("2", "0", "0030", "0030");
  got = run_report(payments::kTotCptLiqDef, payments::totcpt_work);
  ASSERT_TRUE(got.result.ok()) << script().report();
  ASSERT_EQ(got.export_rows.size(), 1u);
  EXPECT_EQ(got.export_rows[0][3], "4000000000.50");
  EXPECT_NE(body(got).find("|Prima|0.00|4,000,000,001|0|4,000,000,001|"), std::string::npos)
      << body(got);
}

TEST_F(ConceptTotals, EdgeCasesOfTheRows) {
  // A settlement whose only line is in kind, and an earning with a negative value.
  const int kind = header({.employee = "E2"});
  line(kind, {.code = "0010", .valor = 40, .estado = "2"});
  line(header({.employee = "E3", .estado = "1"}), {.code = "0030", .valor = -50});
  const struct {
    const char *state, *from, *to;
    std::string concept_lines;
  } cases[] = {
      {"2", "0020", "0020", "0020|Descuento|0.00|0|300|-300|"},  // equal bounds
      {"T", "0010", "0020", "0010|Sueldo|8.00|1,026|0|1,026|0020|Descuento|0.00|0|350|-350|"},
      {"1", "0010", "0030", "0030|Prima|0.00|-50|0|-50|"},  // negative earning
      {"", "0010", "0030", ""},                             // only in kind
  };
  for (const auto& k : cases) {
    const auto got = totals(k.state, k.from, k.to);
    const std::string b = body(got);
    // Past the empty group heading; nothing at all when no line passed.
    const std::string lines = b.size() < 3 ? b : b.substr(3, b.find("Total por") - 3);
    EXPECT_EQ(lines, k.concept_lines) << k.state << " " << k.from << "-" << k.to << "\n" << b;
    new_script();
  }
}

// The hidden detail takes no room: many lines of one concept still print one line, on one page.
TEST_F(ConceptTotals, ManyLinesOfAConceptStayOnOnePage) {
  for (int i = 0; i < 150; ++i) line(c.first, {.code = "0030", .valor = 1});
  const auto got = totals("2", "0030", "0030");
  EXPECT_EQ(got.pages.size(), 1u);
  EXPECT_EQ(body(got).substr(0, body(got).find("Total por")), "|||0030|Prima|0.00|150|0|150|");
}

// A ':' inside a criterion's value stays as typed; only the column names turn to '.'.
TEST_F(ConceptTotals, AColonInsideACriterionValueStays) {
  line(c.first, {.code = "0030", .valor = 5, .dpto = "D:1"});
  GLO.FILTRADO = "LQD:DPTO >= 'D:1' And LQD:DPTO <= 'D:1'";
  const auto got = totals();
  EXPECT_EQ(body(got).substr(0, body(got).find("Total por")), "|||0030|Prima|0.00|5|0|5|");
}

class TotalsLauncher : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
  }
};

TEST_F(TotalsLauncher, ChecksThenTheClassificationLeftRunsWithoutCriteria) {
  const struct {
    const char *desde, *hasta, *message;
  } cases[] = {{"0020", "0010", "Conceptos Invertido"},
               {"0010", "", "Conceptos Invertido"},
               {"", "0010", "debe indicar Campos de La ventana"}};
  for (const auto& k : cases) {
    GLO.DESDE_CPT = k.desde;
    GLO.HASTA_CPT = k.hasta;
    script().window("WINTOTCPTLQE").press("?INFORME").answer(k.message, ui::Ok).press("?CLOSE");
    run(Klld_WinTotCptLqe);
    ASSERT_TRUE(script().ok()) << k.message << "\n" << script().report();
    EXPECT_EQ(script().messages()[0].request.caption, "Revise");
    new_script();
  }
  // "Desde" typed above "Hasta" raises it; the classification cancelled runs the report with
  // no criteria and no message.
  GLO.DESDE_CPT = "0010";
  GLO.HASTA_CPT = "0010";
  std::string procedure;
  int criteria = -1;
  script()
      .window("WINTOTCPTLQE")
      .type("?GLO:DESDE_CPT", "0020")
      .expect("?GLO:HASTA_CPT", "0020")
      .press("?INFORME")
      .press("?CLOSE");
  script().window("KLLD003").press("?Cancel");
  script()
      .window("O_GETDEV")
      .inspect([&](ui::Window&) {
        procedure = ZEF.PROCESO.text();
        criteria = GLO.QCL.records();
      })
      .press("?Cancel");
  run(Klld_WinTotCptLqe);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(script().messages().empty());
  EXPECT_EQ(procedure, "KLLD:TotCptLiqDef");
  EXPECT_EQ(criteria, 0);
}

}  // namespace
}  // namespace sheettest
