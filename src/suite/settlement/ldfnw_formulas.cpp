#include "suite/settlement/ldfnw_formulas.h"

#include <algorithm>
#include <cmath>

#include "platform/rt/text.h"

namespace kldfn {
namespace {

// Yearly interest on severance.
constexpr double kSeveranceInterestRate = 0.12;
// Indemnity of a dismissal without just cause: 30 days of salary for the first year of
// service and 20 for each further year, in proportion to the days.
constexpr double kIndemnityFirstYearDays = 30;
constexpr double kIndemnityFurtherYearDays = 20;
// Fifteen working days of holidays are earned per 360 days of service.
constexpr double kServiceDaysPerHolidayDay = 360.0 / 15.0;

// The days of the year of the retirement up to it (severance and its interest).
double year_days(const Basis& b) {
  const rt::Date jan1 = rt::date(1, 1, rt::year(b.retirement));
  return days360(std::max(b.start, jan1), b.retirement);
}

// The days of the half-year of the retirement up to it (the premium is paid per half-year).
double half_year_days(const Basis& b) {
  const int m = rt::month(b.retirement) <= 6 ? 1 : 7;
  const rt::Date first = rt::date(m, 1, rt::year(b.retirement));
  return days360(std::max(b.start, first), b.retirement);
}

// A line pays money: in cents, so that the voucher made of the lines balances.
std::optional<Line> paid(double base, double value, double days_or_rate) {
  value = std::round(value * 100) / 100;
  if (value <= 0) return std::nullopt;
  return Line{base, value, days_or_rate};
}

}  // namespace

std::optional<Formula> formula_of_policy(std::string_view pol_def) {
  const std::string p = rt::upper(rt::trim(pol_def));
  if (p == "LDF01") return Formula::Severance;
  if (p == "LDF02") return Formula::SeveranceInterest;
  if (p == "LDF03") return Formula::ServicePremium;
  if (p == "LDF04") return Formula::Holidays;
  if (p == "LDF05") return Formula::Indemnity;
  return std::nullopt;
}

double days360(rt::Date from, rt::Date to) {
  if (from <= 0 || to <= 0 || to < from) return 0;
  const int d1 = std::min(rt::day(from), 30);
  const int d2 = std::min(rt::day(to), 30);
  return (rt::year(to) - rt::year(from)) * 360.0 + (rt::month(to) - rt::month(from)) * 30.0 +
         (d2 - d1) + 1;
}

std::optional<Line> compute(Formula f, const Basis& b) {
  if (b.salary <= 0 || b.retirement <= 0) return std::nullopt;
  switch (f) {
    case Formula::Severance: {
      // severance = salary x days of the year / 360
      const double days = year_days(b);
      return paid(b.salary, b.salary * days / 360, days);
    }
    case Formula::SeveranceInterest: {
      // interest = severance x days x 12% / 360; the line carries the severance as its base
      // and the rate for those days (12% x days / 360) as its percentage
      const double days = year_days(b);
      const double severance = b.salary * days / 360;
      const double rate = kSeveranceInterestRate * days / 360;
      return paid(severance, severance * rate, rate);
    }
    case Formula::ServicePremium: {
      // premium = salary x days of the half-year / 360
      const double days = half_year_days(b);
      return paid(b.salary, b.salary * days / 360, days);
    }
    case Formula::Holidays: {
      // pending days = days of service - 24 x holiday days enjoyed; the line counts the
      // holiday days owed (15 per 360 days of service, so pending / 24) and pays a day of
      // salary for each
      const double pending =
          std::max(0.0, b.service_days - kServiceDaysPerHolidayDay * b.holidays_taken);
      const double owed = pending / kServiceDaysPerHolidayDay;
      return paid(b.salary, b.salary / 30 * owed, owed);
    }
    case Formula::Indemnity: {
      // days = 30 for the first year of service + 20 per further year (in proportion);
      // indemnity = salary / 30 x days
      if (!b.indemnity || b.service_days <= 0) return std::nullopt;
      const double further_years = std::max(0.0, b.service_days - 360) / 360;
      const double days = kIndemnityFirstYearDays + kIndemnityFurtherYearDays * further_years;
      return paid(b.salary, b.salary / 30 * days, days);
    }
  }
  return std::nullopt;
}

}  // namespace kldfn
