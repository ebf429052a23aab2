/*
 * Connects the voucher steps to procesamcn and keeps the account lookups between its calls; start
 * empties them, so it comes before a run's first voucher.
 */
#include "posting/voucher_steps.h"

#include "posting/voucher_preparation.h"

namespace posting {
namespace {

class PostingVoucherSteps : public VoucherSteps {
 public:
  bool start(Run&) override {
    accounts_ = {};
    return true;
  }
  bool voucher(Run& r) override { return procesamcn(r, accounts_); }

 private:
  AccountLookups accounts_;  // the run's
};

}  // namespace

std::unique_ptr<VoucherSteps> make_voucher_steps() {
  return std::make_unique<PostingVoucherSteps>();
}

}  // namespace posting
