#pragma once
// The demo's settlements in each state, with their lines, and the payroll novelties of the
// first open period for the distribution to take.
#include "app/demo_calendar.h"
#include "app/demo_writer.h"

namespace app {

// Needs the demo employees. An employee who has a settlement already (laid on an earlier
// day, even of another month) is left with it and its lines as they are.
void load_demo_settlements(DemoWriter& w, const DemoCalendar& days);

}  // namespace app
