#pragma once
// The posting company of posting_fixture.h with the posting's own financial steps: the
// recording steps write one accounting line per settlement line (as the procedure selects
// them), and the voucher step hands over to the stored procedure when asked to.
#include <memory>
#include <string>
#include <vector>

#include "posting/posting_fixture.h"
#include "posting/posting_steps.h"

namespace postingtest {

class FinancialTestSteps : public RecordingSteps {
 public:
  FinancialTestSteps() : area(std::make_unique<posting::PostingSteps>()) { make_voucher = false; }
  bool start(posting::Run& r) override { return area->start(r) && RecordingSteps::start(r); }
  bool line_accounting(posting::Run& r) override;
  bool voucher(posting::Run& r) override;
  bool stored_procedure(posting::Run& r) override { return area->stored_procedure(r); }
  bool financial(posting::Run& r) override;

  std::unique_ptr<posting::PostingSteps> area;  // its financial steps
  bool via_procedure = false;                   // the voucher step calls the stored procedure
  bool write_lines = true;                      // the accounting lines are written
  std::vector<std::string> periods;             // GLO:TIPO_NOM, ANO, MES, PRD at the financial step
};

class FinancialTest : public PostingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool run(const std::string& scope);
  bool run_one(int cns);
  // A text column of the first row of a statement ("" without a row).
  static std::string text(const std::string& sql);
  static double number(const std::string& sql);
  // The key of the n-th document made in the test (0 the first): the clock is fixed.
  std::string key(int n = 0) const;

  FinancialTestSteps fsteps;
  int clock = 0;  // the fixed clock, in hundredths after midnight
};

}  // namespace postingtest
