#include "posting/voucher_steps.h"

namespace posting {

std::unique_ptr<VoucherSteps> make_voucher_steps() {
  return std::make_unique<VoucherSteps>();
}

}  // namespace posting
