/*
 * Checks day numbers, counted from 28 December 1800, and times, counted in hundredths of a second
 * from 1, so that 0 can mean none in both. The first test ties the count to literal numbers; later
 * ones build their expected dates with date() and rely on it. The last test fixes the clock that
 * the whole process shares and has to release it.
 */
#include "platform/rt/date.h"

#include <gtest/gtest.h>

namespace {

TEST(Date, EpochAndWeekday) {
  EXPECT_EQ(rt::date(12, 28, 1800), 0);  // day 0 is "no date"
  EXPECT_EQ(rt::date(1, 1, 1801), 4);
  EXPECT_EQ(rt::weekday(rt::date(1, 1, 1801)), 4);    // a Thursday
  EXPECT_EQ(rt::weekday(rt::date(3, 5, 2024)), 2);    // a Tuesday
  EXPECT_EQ(rt::weekday(rt::date(12, 29, 2024)), 0);  // a Sunday
  // A day number of the web requests: 8 digits, the epoch is fixed.
  EXPECT_EQ(rt::date(1, 1, 2024), 81453);
}

TEST(Date, PartsRoundTrip) {
  // 4 is the first valid day, and 36527 is 31 December 1900, the end of a century year without a
  // leap day.
  for (rt::Date d : {4, 59, 60, 36527, 73048, 81784, 2958465}) {
    EXPECT_EQ(rt::date(rt::month(d), rt::day(d), rt::year(d)), d) << d;
  }
  const rt::Date d = rt::date(2, 29, 2024);
  EXPECT_EQ(rt::day(d), 29);
  EXPECT_EQ(rt::month(d), 2);
  EXPECT_EQ(rt::year(d), 2024);
  EXPECT_EQ(rt::day(0), 0);
  EXPECT_EQ(rt::month(0), 0);
  EXPECT_EQ(rt::year(0), 0);
}

// date takes month, day, year and carries the excess: 30 February 2023 is two days past the 28th,
// so 2 March.
TEST(Date, OverflowRollsOver) {
  struct Case {
    int m, d, y;
    int em, ed, ey;
  };
  const Case cases[] = {
      {13, 1, 2024, 1, 1, 2025}, {0, 15, 2024, 12, 15, 2023},  {-1, 1, 2024, 11, 1, 2023},
      {25, 1, 2024, 1, 1, 2026}, {3, 0, 2024, 2, 29, 2024},    {3, 0, 2023, 2, 28, 2023},
      {1, 32, 2024, 2, 1, 2024}, {12, 32, 2024, 1, 1, 2025},   {1, -30, 2024, 12, 1, 2023},
      {2, 30, 2023, 3, 2, 2023}, {1, 366, 2024, 12, 31, 2024}, {13, 0, 2024, 12, 31, 2024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::date(c.m, c.d, c.y), rt::date(c.em, c.ed, c.ey)) << c.m << "/" << c.d;
    // Without this, two sides that both failed to 0 would pass as equal.
    EXPECT_EQ(rt::day(rt::date(c.m, c.d, c.y)), c.ed);
  }
  EXPECT_EQ(rt::date(1, 1, 1700), 0);  // before the first day
  EXPECT_EQ(rt::date(1, 1, 10000), 0);
}

TEST(Date, Yyyymmdd) {
  EXPECT_EQ(rt::to_yyyymmdd(rt::date(12, 31, 2024)), 20241231);
  EXPECT_EQ(rt::from_yyyymmdd(20241231), rt::date(12, 31, 2024));
  EXPECT_EQ(rt::to_yyyymmdd(rt::last_date()), 99991231);
  for (rt::Date beyond : {0, rt::last_date() + 1, 999999999, INT32_MAX})
    EXPECT_EQ(rt::to_yyyymmdd(beyond), 0) << beyond;
  // Nothing rolls over here: 20240230 gives 0, while date(2, 30, 2024) would give 1 March.
  for (int32_t bad : {0, -1, 20241301, 20240230, 20240000, 2024})
    EXPECT_EQ(rt::from_yyyymmdd(bad), 0) << bad;
}

TEST(Date, FromIso) {
  EXPECT_EQ(rt::from_iso("2028-02-29"), rt::date(2, 29, 2028));
  EXPECT_EQ(rt::from_iso("2026-12-31"), rt::date(12, 31, 2026));
  // The text must be exactly ten characters, digits and dashes in place; a sign is no digit.
  for (const char* bad : {"", "2027-02-29", "2026-13-01", "2026-4-30", "2026/04/30", "20260430",
                          "2026-04-30 ", "2026-04-3x", "+026-04-30"})
    EXPECT_EQ(rt::from_iso(bad), 0) << bad;
}

TEST(Time, HundredthsPlusOne) {
  EXPECT_EQ(rt::time_of(0, 0, 0), 1);
  const rt::Time t = rt::time_of(17, 30, 45, 12);
  // 17:30:45.12 is 63045 seconds, so 6304512 hundredths, plus one.
  EXPECT_EQ(t, ((17 * 60 + 30) * 60 + 45) * 100 + 12 + 1);
  EXPECT_EQ(rt::hours(t), 17);
  EXPECT_EQ(rt::minutes(t), 30);
  EXPECT_EQ(rt::seconds(t), 45);
  EXPECT_EQ(rt::hundredths(t), 12);
  EXPECT_EQ(rt::hours(0), 0);
  EXPECT_EQ(rt::hundredths(0), 0);
}

TEST(Clock, TestsCanFixIt) {
  rt::fix_today(rt::date(3, 5, 2024));
  rt::fix_clock(rt::time_of(8, 0, 0));
  EXPECT_EQ(rt::today(), rt::date(3, 5, 2024));
  EXPECT_EQ(rt::clock(), rt::time_of(8, 0, 0));
  // Zero gives the real clock back, which later tests in the process need.
  rt::fix_today(0);
  rt::fix_clock(0);
  EXPECT_GT(rt::today(), rt::date(1, 1, 2020));
  EXPECT_GE(rt::clock(), 1);
  EXPECT_LE(rt::clock(), rt::time_of(24, 0, 0));
}

}  // namespace
