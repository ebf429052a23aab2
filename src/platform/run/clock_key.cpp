#include "platform/run/clock_key.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

namespace run {
namespace {

constexpr int64_t kMaxHundredths = 99'999'999;
constexpr int64_t kMaxAhead = 1 << 20;  // about three hours

std::mutex mu;
Stamp last;  // under mu

}  // namespace

std::string Stamp::ymd() const {
  return fmt::format("{:04d}{:02d}{:02d}", rt::year(day), rt::month(day), rt::day(day));
}

std::string Stamp::clock8() const {
  return fmt::format("{:08d}", hundredths);
}

std::string Stamp::clock() const {
  return fmt::format("{}", hundredths);
}

Stamp next_stamp(rt::Date today, rt::Time now) {
  Stamp s{today, now > 0 ? int64_t{now} - 1 : 0};
  std::lock_guard lock(mu);
  if (s.day == last.day && s.hundredths <= last.hundredths) s.hundredths = last.hundredths + 1;
  // A day that ran out of values goes on from the next day's first one.
  if (s.hundredths > kMaxHundredths) s = {static_cast<rt::Date>(s.day + 1), 0};
  if (s.day < last.day) s = {last.day, last.hundredths + 1};
  last = s;
  return s;
}

Stamp next_stamp() {
  return next_stamp(rt::today(), rt::clock());
}

bool add_with_clock_key(db::TableAccess& table, const std::function<void(const Stamp&)>& make,
                        const std::function<rt::Date()>& today,
                        const std::function<rt::Time()>& now) {
  // Each duplicate looks twice as far ahead as the one before: a run that went ahead of the
  // clock (more than a key a hundredth) and stopped leaves its keys just after the clock, and
  // the next run passes over all of them within its tries.
  int64_t ahead = 0;
  for (int tries = 0; tries < kClockKeyTries; ++tries) {
    const int64_t t = (now ? now() : rt::clock()) + ahead;
    make(next_stamp(today ? today() : rt::today(),
                    static_cast<rt::Time>(std::min(t, kMaxHundredths))));
    if (table.add()) return true;
    if (table.error_code() != db::kDuplicate) return false;
    ahead = std::min(ahead * 2 + 1, kMaxAhead);
  }
  return false;
}

}  // namespace run

namespace run {

bool add_with_clock_key(db::TableAccess& table, const std::function<void(const Stamp&)>& make,
                        const Context& ctx) {
  return add_with_clock_key(
      table, make, [&] { return ctx.today(); }, [&] { return ctx.clock(); });
}

}  // namespace run
