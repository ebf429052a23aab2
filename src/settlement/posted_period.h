#pragma once
// The warning after a settlement header is written whose settlement date falls in a period of
// its month already posted for final settlements.
#include <string_view>

#include "shared/lqe.h"

namespace register_ {

// With the accounting lines of the month of LQE:F_LIQ posted under `voucher_type` for final
// settlements (reference "Definitv"), a settlement day not after the last posted period
// number warns " Veifique Fecha de liquidacion periodo ya Contabilizado ". True when it
// warned. A refused statement raises the stop box.
bool posted_period_warning(const LQERecord& header, std::string_view voucher_type);

}  // namespace register_
