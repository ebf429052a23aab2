#pragma once
// One employee with one earning line (0001, 1000) and one loan deduction (0900, 300),
// posted with the posting's per-line steps alone; the voucher step keeps the voucher
// texts the settlement made.
#include <string>
#include <vector>

#include "posting/posting_fixture.h"
#include "posting/posting_steps.h"

namespace postingtest {

class LineOnlySteps : public posting::Steps {
 public:
  bool start(posting::Run& r) override { return lines.start(r); }
  void begin_settlement(posting::Run& r) override { lines.begin_settlement(r); }
  bool transfer_novelties(posting::Run& r) override { return lines.transfer_novelties(r); }
  bool loan_or_savings(posting::Run& r) override { return lines.loan_or_savings(r); }
  bool allowance(posting::Run& r) override { return lines.allowance(r); }
  bool historics(posting::Run& r) override { return lines.historics(r); }
  bool line_accounting(posting::Run& r) override { return lines.line_accounting(r); }
  bool severance(posting::Run& r) override { return lines.severance(r); }
  bool voucher(posting::Run& r) override {
    mcptxt = r.MCPTXT;
    docto_ref = r.doc.DOCTO_REF;
    return true;
  }

  posting::PostingSteps lines;
  posting::Mcptxt mcptxt;
  std::string docto_ref;
};

class LineStepsTest : public PostingTest {
 public:
  static void concept_variable(const std::string& concept_code, const std::string& name,
                               const std::string& value);
  static double number(const std::string& sql);
  // A day of 2026 in a statement, as the engine stores dates.
  static std::string sql_date(int month, int day);
  // Rows of a statement on a table, each field's text joined by '|', in the fields' order.
  static std::vector<std::string> rows(db::TableAccess& t, const std::string& sql,
                                       std::initializer_list<const char*> fields);

 protected:
  void SetUp() override;
  void TearDown() override;
  // Posts the settlement (Particular); false when it failed.
  bool post();
  std::string state();

  LineOnlySteps steps;
};

}  // namespace postingtest
