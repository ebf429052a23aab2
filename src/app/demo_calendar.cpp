/*
 * Moves dates by counting months from year 0, so a shift across a year end is one addition.
 */
#include "app/demo_calendar.h"

#include <algorithm>

#include <fmt/format.h>

namespace app {
namespace {

constexpr int kModelYear = 2026, kModelMonth = 4;

int months_of(int year, int month) {
  return year * 12 + month - 1;
}

}  // namespace

DemoCalendar::DemoCalendar(rt::Date day)
    : shift_(months_of(rt::year(day), rt::month(day)) - months_of(kModelYear, kModelMonth)),
      start_(rt::date(rt::month(day), 1, rt::year(day))) {}

rt::Date DemoCalendar::on(int month, int day, int year) const {
  const int m = months_of(year, month) + shift_;
  const rt::Date first = rt::date(m % 12 + 1, 1, m / 12);
  // Day 0 of the next month means this month's last day; for December the month passed is 13,
  // which rt::date carries into January.
  const int last = rt::day(rt::date(m % 12 + 2, 0, m / 12));
  return first + std::min(day, last) - 1;
}

std::string DemoCalendar::first_period() const {
  return fmt::format("{:04}{:02}01", rt::year(start_), rt::month(start_));
}

}  // namespace app
