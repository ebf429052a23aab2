#pragma once
// Keys made from the day and the clock (hundredths of a second since midnight), as a
// batch builds the keys of the documents it adds. Two keys made in the
// same hundredth would collide, so the clock value of a stamp is unique within the process:
// a stamp never repeats the value of the one before it on the same day (it runs ahead of the
// clock by one when two come within a hundredth, and stays within 8 digits). Another process
// may still take the same key: the insert is then tried again with a new stamp, a bounded
// number of times.
//
//   run::add_with_clock_key(MCP, [&](const run::Stamp& s) {
//     MCP.CNSMCP = "DACA" + s.ymd() + s.clock8();
//   }, ctx);
#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"

namespace run {

struct Stamp {
  rt::Date day = 0;
  int64_t hundredths = 0;  // since midnight, 0 .. 99,999,999

  std::string ymd() const;     // "20240305"
  std::string clock8() const;  // the hundredths in 8 digits, "03600000"
  std::string clock() const;   // the hundredths as a plain number, "3600000"
};

// The next stamp of the process at this moment (day and clock as the run time gives them,
// rt::today() and rt::clock(), unless given).
Stamp next_stamp(rt::Date today, rt::Time now);
Stamp next_stamp();

inline constexpr int kClockKeyTries = 50;

// Fills the key with make(stamp) and adds the row; while the add fails on a duplicate key,
// makes a new key from a new stamp and tries again, kClockKeyTries times at most. Returns
// whether the row was added; the table's status says why not (kDuplicate after the last try).
// today and now: the run's day and clock (run::Context), the run time's when empty.
bool add_with_clock_key(db::TableAccess& table, const std::function<void(const Stamp&)>& make,
                        const std::function<rt::Date()>& today = {},
                        const std::function<rt::Time()>& now = {});
// The same with the run's day and clock.
bool add_with_clock_key(db::TableAccess& table, const std::function<void(const Stamp&)>& make,
                        const Context& ctx);

}  // namespace run
