// The reports over one company in one state, without re-settlements, agree with each other:
// what the payment relation pays is what the documents say is "Total a Pagar"; the concept
// totals are the payment sheet's grand totals and the documents' lines; the summarised sheet
// sums what the detailed one lists; the bank relations add up to the relation by break.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "concept_row.h"
#include "documents/report_testing.h"
#include "documents/settlement_document_run.h"
#include "payments/cptliqdef_sheet.h"
#include "payments/relpag_rows.h"
#include "platform/report/dump.h"
#include "report_frame_fixture.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/fixture/reports.h"
#include "support/fixture/settlements.h"
#include "support/statements.h"

namespace {

using Capture = documents::testing::Capture;

class ReportsCross : public documents::ReportFrameTest {
 protected:
  void SetUp() override {
    documents::ReportFrameTest::SetUp();
    if (IsSkipped()) return;
    for (const char* p : {"wnld:Lqd645r", "KLLD:CptLiqDef", "KLLD:CptLiqRes", "KLLD:TotCptLiqDef",
                          "KLLD:RelPagLiqDef", "KLLD:RelPagLiqDefBan", "KLLD:RelPagLiqDefTBan"})
      ASSERT_TRUE(fixture::grant_right("ANA", p));
    r = fixture::build_reports();
    for (int cns : {r.automatic, r.manual}) {
      testsupport::exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(cns));
      testsupport::exec("DELETE FROM LQE WHERE CNS = " + std::to_string(cns));
    }
    add_missing_concept();
    // E9's settlement owes: 900,000 - 1,000,000.
    LQE.clear();
    LQE.CNS = r.orphan;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQD.clear();
    shared::tie_to_header(LQD, LQE);
    LQD.CONCEPTO = "0900";
    LQD.VALOR = 1000000;
    LQD.ESTADO = " ";
    LQD.SUCURSALAMA = "S1";
    LQD.COMPANIA = "CIA1";
    ASSERT_TRUE(LQD.add()) << LQD.driver_error();
    GLO.FCH = "R";
    GLO.F_D = r.retired_early - 9;
    GLO.F_H = r.booked;
    GLO.CODESTADO = "T";
    GLO.RANGO_CPT = "0";
    GLO.DESDE_CPT = "0000";
    GLO.HASTA_CPT = "9999";
    GLO.TOMA_SUC = 0;
    GLO.DESDE = "";
    GLO.HASTA = "99";
    GLO.FORMAPAGO = "";
    GLO.QCL.free();
  }
  Capture report(const documents::ReportDefinition& d, const documents::ReportWork& work) {
    documents::testing::expect_windows(script);
    static int runs = 0;
    Capture got = documents::testing::run(
        d, work, {.destination = "Archivo", .name = "cruce" + std::to_string(++runs)}, script);
    EXPECT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
    return got;
  }
  // The sum of column i of the export rows, in hundredths; keep(row) picks the rows.
  static long long sum(const Capture& c, size_t i,
                       const std::function<bool(const std::vector<std::string>&)>& keep = {}) {
    long long total = 0;
    for (const auto& row : c.export_rows)
      if (i < row.size() && (!keep || keep(row))) total += cents(row[i]);
    return total;
  }
  static long long cents(std::string text) {
    std::erase(text, ',');
    return std::llround(std::stod(text.empty() ? "0" : text) * 100);
  }
  // The amounts the documents print beside "Total a Pagar", one per document.
  static std::vector<long long> to_pay(const Capture& c) {
    std::vector<long long> out;
    for (const std::string& page : c.pages) {
      std::vector<std::string> texts;
      std::istringstream lines(page);
      for (std::string line; std::getline(lines, line);) {
        report::Document::Item item;
        if (report::read_dump(line, item) && item.kind == report::Document::Item::Text &&
            !item.text.empty())
          texts.push_back(item.text);
      }
      for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].starts_with("Total a Pagar")) out.push_back(cents(texts[i + 1]));
    }
    return out;
  }
  fixture::Reports r;
};

TEST_F(ReportsCross, WhatIsPaidAndWhatIsSettledAgreeAcrossTheReports) {
  if (IsSkipped()) return;
  const Capture documents = report(documents::kLqd645r, documents::lqd645r_work);
  const Capture detailed = report(payments::kCptLiqDef, payments::cptliqdef_work);
  const Capture summarised = report(payments::kCptLiqRes, payments::cptliqres_work);
  const Capture totals = report(payments::kTotCptLiqDef, payments::totcpt_work);
  const auto relation = [&](payments::Relation which) {
    return report(payments::relation_definition(which), payments::relation_work(which));
  };
  const Capture by_break = relation(payments::Relation::ByBreak);
  const Capture by_bank = relation(payments::Relation::ByBank);
  const Capture bank_totals = relation(payments::Relation::BankTotals);

  // A document per employee and retirement date; E9 has no employee row and so no document,
  // while the relation pays him: the comparison leaves him out.
  const std::vector<long long> paid = to_pay(documents);
  ASSERT_EQ(paid.size(), 4u);
  const auto known = [](const std::vector<std::string>& row) { return row[2] != "E9"; };
  EXPECT_EQ(std::accumulate(paid.begin(), paid.end(), 0LL), sum(by_break, 8, known));

  // The concept totals: the detailed sheet's grand totals and the documents' lines.
  const long long earned = sum(totals, 3), deducted = sum(totals, 4), net = sum(totals, 5);
  EXPECT_EQ(earned - deducted, net);
  EXPECT_EQ(earned, sum(detailed, 7));
  EXPECT_EQ(deducted, sum(detailed, 8));
  EXPECT_EQ(net, sum(detailed, 10));
  EXPECT_EQ(earned, sum(documents, 6));
  EXPECT_EQ(deducted, sum(documents, 7));
  EXPECT_EQ(net, std::accumulate(paid.begin(), paid.end(), 0LL));

  // The summarised sheet sums the detailed one, employee by employee (its export rows carry
  // the settlement date, the summarised sheet's the retirement date).
  ASSERT_EQ(summarised.export_rows.size(), 4u);
  for (const char* employee : {"E1", "E2", "E3"}) {
    const auto of = [&](const std::vector<std::string>& row) { return row[0] == employee; };
    EXPECT_EQ(sum(summarised, 6, of), sum(detailed, 7, of)) << employee;
    EXPECT_EQ(sum(summarised, 7, of), sum(detailed, 8, of)) << employee;
    EXPECT_EQ(sum(summarised, 8, of), sum(detailed, 10, of)) << employee;
  }

  // The bank relations over every bank take the settlements with a positive net: what the
  // relation by break pays them.
  const auto e9 = [](const std::vector<std::string>& row) { return row[2] == "E9"; };
  EXPECT_EQ(sum(by_break, 8, e9), -10000000);
  const auto positive = [](const std::vector<std::string>& row) { return cents(row[8]) > 0; };
  EXPECT_EQ(sum(by_bank, 4), sum(by_break, 8, positive));
  EXPECT_EQ(sum(bank_totals, 2), sum(by_break, 8, positive));
  long long settlements = 0;
  for (const auto& row : bank_totals.export_rows) settlements += std::stoll(row[1]);
  EXPECT_EQ(settlements, 4);  // E3's two retirement dates count apart; E9 owes
}

}  // namespace
