// The native voucher: lines, headers, payables, in that order; a step that fails ends it.
#include "settlement/native_voucher.h"

namespace posting {

bool native_voucher(settlement::StepContext& ctx, VoucherLines& lines, const Payables& payables,
                    const VoucherSource& src, const VoucherPolicy& policy,
                    std::vector<VoucherMade>& made) {
  std::string key;
  return voucher_lines_step(ctx, lines, src, policy, key) &&
         voucher_headers_step(ctx, src, key, made) && voucher_payables_step(ctx, payables, src);
}

}  // namespace posting
