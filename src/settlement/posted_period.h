#pragma once
// The warning after a settlement header is written whose settlement date falls in a period of
// its month already posted for final settlements.
#include <string_view>

#include "platform/rt/date.h"

#include "shared/lqe.h"

namespace register_ {

// Whether the settlement day is not after the last period of its month posted under
// `voucher_type` for final settlements (reference "Definitv"), the day compared as two-digit
// text; false when nothing of that month is posted. A refused statement raises the stop box.
bool in_posted_period(rt::Date settled, std::string_view voucher_type);

// With the accounting lines of the month of LQE:F_LIQ posted under `voucher_type` for final
// settlements (reference "Definitv"), a settlement day not after the last posted period
// number warns " Veifique Fecha de liquidacion periodo ya Contabilizado ". True when it
// warned. A refused statement raises the stop box.
bool posted_period_warning(const LQERecord& header, std::string_view voucher_type);

}  // namespace register_
