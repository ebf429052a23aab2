#include "posting/posting_steps.h"

namespace posting {

PostingSteps::PostingSteps()
    : lines_(make_line_steps()),
      vouchers_(make_voucher_steps()),
      financial_(make_financial_steps()) {}

PostingSteps::~PostingSteps() = default;

bool PostingSteps::start(Run& r) {
  return ClosingBinding::start(r) && lines_->start(r) && vouchers_->start(r) &&
         financial_->start(r);
}

void PostingSteps::begin_settlement(Run& r) {
  ClosingBinding::begin_settlement(r);
  lines_->begin_settlement(r);
  vouchers_->begin_settlement(r);
  financial_->begin_settlement(r);
}

}  // namespace posting
