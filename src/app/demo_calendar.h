#pragma once
// The demo company lives in the month of the day it is laid on. Its dates are written as
// they stand around April 2026 and moved by whole months, so that April 2026 becomes that
// month: what is open or pending there is open or pending on any day, and what was closed
// before stays as many months before.
#include <string>

#include "platform/rt/date.h"

namespace app {

class DemoCalendar {
 public:
  explicit DemoCalendar(rt::Date day);

  // A date around April 2026, moved into the demo's months. A day past the end of the month
  // it lands in becomes that month's last day (31 March moved to February is its 28th or 29th).
  rt::Date on(int month, int day, int year) const;
  // The first day of the month that April 2026 became.
  rt::Date month_start() const { return start_; }
  // That month's first payroll period, as a header names it ("20260401").
  std::string first_period() const;

 private:
  int shift_;  // months from April 2026
  rt::Date start_;
};

}  // namespace app
