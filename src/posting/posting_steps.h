#pragma once
// The posting's steps as a run uses them: the closing steps of the computation, the
// per-line steps (accounting lines, side effects, severance), the voucher steps (voucher
// preparation, native voucher) and the financial steps (financial movement, the stored
// procedure). Each area lives in its own files and is made by its own factory, so that
// the areas grow apart:
//
//   line_steps.h       make_line_steps()
//   voucher_steps.h    make_voucher_steps()
//   financial_steps.h  make_financial_steps()
#include <memory>

#include "posting/closing_binding.h"
#include "posting/financial_steps.h"
#include "posting/line_steps.h"
#include "posting/voucher_steps.h"

namespace posting {

class PostingSteps : public ClosingBinding {
 public:
  PostingSteps();
  ~PostingSteps() override;

  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool transfer_novelties(Run& r) override { return lines_->transfer_novelties(r); }
  bool loan_or_savings(Run& r) override { return lines_->loan_or_savings(r); }
  bool allowance(Run& r) override { return lines_->allowance(r); }
  bool historics(Run& r) override { return lines_->historics(r); }
  bool line_accounting(Run& r) override { return lines_->line_accounting(r); }
  bool severance(Run& r) override { return lines_->severance(r); }
  bool voucher(Run& r) override { return vouchers_->voucher(r); }
  bool stored_procedure(Run& r) override { return financial_->stored_procedure(r); }
  bool financial(Run& r) override { return financial_->financial(r); }

 private:
  std::unique_ptr<LineSteps> lines_;
  std::unique_ptr<VoucherSteps> vouchers_;
  std::unique_ptr<FinancialSteps> financial_;
};

}  // namespace posting
