#pragma once
// The demo's settlements in each state, with their lines, and the payroll novelties of the
// first open period for the distribution to take.
#include "app/demo_writer.h"

namespace app {

// Needs the demo employees. A settlement already there (same employee and retirement date)
// is left with its lines as they are.
void load_demo_settlements(DemoWriter& w);

}  // namespace app
