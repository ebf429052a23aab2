#include "posting/voucher_steps.h"

#include "posting/voucher_preparation.h"

namespace posting {
namespace {

class PostingVoucherSteps : public VoucherSteps {
 public:
  bool voucher(Run& r) override { return procesamcn(r); }
};

}  // namespace

std::unique_ptr<VoucherSteps> make_voucher_steps() {
  return std::make_unique<PostingVoucherSteps>();
}

}  // namespace posting
