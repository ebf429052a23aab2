#pragma once
// The demo company's accounting definitions, voucher types, accounting and self-assessment
// periods, a loan and an allowance: what its settlements need to be posted.
#include "app/demo_calendar.h"
#include "app/demo_writer.h"

namespace app {

void load_demo_posting(DemoWriter& w, const DemoCalendar& days);

}  // namespace app
