/*
 * Turns calendar dates and clock times into the integers the platform stores, and back. Both
 * directions of the calendar go through a day count from 1 January 1970, which kEpoch shifts to
 * the stored numbering. The readers of written dates end in date(), so its range check covers them
 * as well. today() and clock() look at two process-wide atomics before the system clock, and
 * fixing one leaves the other running.
 */
#include "platform/rt/date.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace rt {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12).
constexpr int64_t days_from_civil(int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls last, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // There are 146097 days in 400 years and 719468 from 1 March of year 0 to 1 January 1970. For 28
  // December 1800: era 4, yoe 200, doy 302, doe 73350, result -61730.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};

constexpr Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not count
  // as a new year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Day 0 is 28 December 1800.
// constexpr, so that dates built in other files' static initialisers are right.
constexpr int64_t kEpoch = days_from_civil(1800, 12, 28);
constexpr int kMaxYear = 9999;
constexpr Time kHundredthsPerDay = 24 * 60 * 60 * 100;

std::atomic<Date> fixed_today{0};
std::atomic<Time> fixed_clock{0};

Civil civil(Date d) {
  return civil_from_days(kEpoch + d);
}

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

Date date(int month, int day, int year) {
  // Months roll over into years first, then days into months.
  int64_t m0 = static_cast<int64_t>(month) - 1;
  // Division truncates toward zero, so negative months need the - 11: month 0 gives m0 = -1, hence
  // the year before, and then m0 = 11, December.
  int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
  m0 -= (y - year) * 12;
  if (y < 1 || y > kMaxYear) return 0;
  const int64_t n = days_from_civil(y, static_cast<int>(m0) + 1, 1) + (day - 1) - kEpoch;
  if (n < 1 || civil_from_days(n + kEpoch).y > kMaxYear) return 0;
  return static_cast<Date>(n);
}

int day(Date d) {
  return d > 0 ? civil(d).d : 0;
}
int month(Date d) {
  return d > 0 ? civil(d).m : 0;
}
int year(Date d) {
  return d > 0 ? civil(d).y : 0;
}
int weekday(Date d) {
  return d > 0 ? d % 7 : 0;
}

Date last_date() {
  static const Date last = date(12, 31, kMaxYear);
  return last;
}

int32_t to_yyyymmdd(Date d) {
  if (d <= 0 || d > last_date()) return 0;
  const Civil c = civil(d);
  return c.y * 10000 + c.m * 100 + c.d;
}

Date from_yyyymmdd(int32_t ymd) {
  if (ymd <= 0) return 0;
  const int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
  // date() would roll 20240231 over to 2 March, so the day is checked against its month first.
  if (m < 1 || m > 12 || d < 1 || y < 1 || d > days_in_month(y, m)) return 0;
  return date(m, d, y);
}

Date from_iso(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  int32_t ymd = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (text[i] < '0' || text[i] > '9') return 0;
    ymd = ymd * 10 + (text[i] - '0');
  }
  return from_yyyymmdd(ymd);
}

Time time_of(int hours, int minutes, int seconds, int hundredths) {
  // The + 1 keeps midnight apart from 0; 23:59:59.99 gives 8640000, which is kHundredthsPerDay.
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

int hours(Time t) {
  return t > 0 ? (t - 1) / 360000 : 0;
}
int minutes(Time t) {
  return t > 0 ? (t - 1) / 6000 % 60 : 0;
}
int seconds(Time t) {
  return t > 0 ? (t - 1) / 100 % 60 : 0;
}
int hundredths(Time t) {
  return t > 0 ? (t - 1) % 100 : 0;
}

Date today() {
  if (Date d = fixed_today.load()) return d;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

Time clock() {
  if (Time t = fixed_clock.load()) return t;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const auto cs = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  const Time t = time_of(tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(cs));
  // A leap second (tm_sec 60) at 23:59 would pass the end of the day, so it is held at
  // 23:59:59.99.
  return t > kHundredthsPerDay ? kHundredthsPerDay : t;
}

void fix_today(Date d) {
  fixed_today.store(d);
}
void fix_clock(Time t) {
  fixed_clock.store(t);
}

}  // namespace rt
