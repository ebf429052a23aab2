#pragma once
// The demo company: employees in two payrolls, the concepts with their settlement
// policies, a year of payroll periods around the month of the day it is laid on, motives,
// payment forms, banks, parameter rows, structure values, users with their rights (the login
// that builds it among the administrators) and the user variables' defaults.
#include <stdexcept>

namespace app {

class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DemoCounts {
  int added = 0;    // rows written now
  int present = 0;  // rows an earlier run had written already
};

// Writes every demo row that is not there yet, through the table layer, on the calling
// thread's session, its dates laid around rt::today() (see DemoCalendar); a row whose key is
// already taken is left as it is, so a second run in the same month adds nothing. The caller
// holds the transaction. Throws DemoError when a row cannot be written.
DemoCounts load_demo_data();

}  // namespace app
