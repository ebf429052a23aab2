#pragma once
// The posting's steps of the settlement's closing, from the computation folder: the removal
// of the settlement's earlier accumulations and accounting lines, the accumulation of each
// line, the check of the month's retirement novelties, the retirement records with the work
// clothing, payment order and social-security novelty, and the employee's retirement. The
// steps of the accounting lines, vouchers and financial movement derive from it and
// override the rest:
//
//   class PostingSteps : public posting::ClosingBinding {
//     bool line_accounting(posting::Run& r) override { ... }
//   };
#include <memory>

#include "posting/posting.h"

namespace computation {
class ClosingSteps;
}

namespace posting {

class ClosingBinding : public Steps {
 public:
  ClosingBinding();
  ~ClosingBinding() override;

  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool verify_month_novelties(Run& r) override;
  bool clear_previous(Run& r) override;
  bool accumulate_line(Run& r) override;
  bool retirement(Run& r, double net) override;
  bool retire_employee(Run& r) override;

 private:
  std::unique_ptr<computation::ClosingSteps> closing_;
};

}  // namespace posting
