#include "settlement/ldfnw_formulas.h"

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

// The day of the month on the 360-day calendar: the 31st and the last day of February are
// the 30th.
int day360(rt::Date d) {
  const int day = rt::day(d);
  if (day >= 30) return 30;
  if (rt::month(d) == 2 && rt::month(d + 1) == 3) return 30;
  return day;
}

// The severance and the premium are paid on the salary and the transport allowance.
double benefit_base(const Basis& b) {
  return b.salary + b.transport.value_or(0);
}

// A line pays money: in cents.
std::optional<Line> paid(double base, double value, double days_or_rate) {
  value = cents(value);
  if (value <= 0) return std::nullopt;
  return Line{base, value, days_or_rate};
}

}  // namespace

double cents(double amount) {
  return std::round(amount * 100) / 100;
}

std::optional<Formula> formula_of_policy(std::string_view pol_def) {
  const std::string p = rt::upper(rt::trim(pol_def));
  if (p == "LDF01") return Formula::Severance;
  if (p == "LDF02") return Formula::SeveranceInterest;
  if (p == "LDF03") return Formula::ServicePremium;
  if (p == "LDF04") return Formula::Holidays;
  if (p == "LDF05") return Formula::Indemnity;
  if (p == "SAL") return Formula::Salary;
  if (p == "AUX") return Formula::Transport;
  if (p == "SSA") return Formula::Health;
  if (p == "SPE") return Formula::Pension;
  return std::nullopt;
}

bool is_contribution(Formula f) {
  return f == Formula::Health || f == Formula::Pension;
}

double days360_between(rt::Date from, rt::Date to) {
  return (rt::year(to) - rt::year(from)) * 360.0 + (rt::month(to) - rt::month(from)) * 30.0 +
         (day360(to) - day360(from));
}

double days360(rt::Date from, rt::Date to) {
  if (from <= 0 || to <= 0 || to < from) return 0;
  return days360_between(from, to) + 1;
}

double unpaid_days(const Basis& b) {
  const rt::Date first = b.paid_through > 0
                             ? b.paid_through + 1
                             : rt::date(rt::month(b.retirement), 1, rt::year(b.retirement));
  return days360(std::max(b.start, first), b.retirement);
}

std::optional<Line> compute(Formula f, const Basis& b) {
  if (b.salary <= 0 || b.retirement <= 0) return std::nullopt;
  switch (f) {
    case Formula::Severance: {
      // severance = (salary + transport allowance) x days of the year / 360
      const double days = year_days(b);
      return paid(benefit_base(b), benefit_base(b) * days / 360, days);
    }
    case Formula::SeveranceInterest: {
      // interest = severance x days x 12% / 360; the line carries the severance as its base
      // and the rate for those days (12% x days / 360) as its percentage
      const double days = year_days(b);
      const double severance = benefit_base(b) * days / 360;
      const double rate = kSeveranceInterestRate * days / 360;
      return paid(severance, severance * rate, rate);
    }
    case Formula::ServicePremium: {
      // premium = (salary + transport allowance) x days of the half-year / 360
      const double days = half_year_days(b);
      return paid(benefit_base(b), benefit_base(b) * days / 360, days);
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
    case Formula::Salary: {
      // salary of the days not yet paid = salary / 30 x unpaid days
      const double days = unpaid_days(b);
      return paid(b.salary, b.salary / 30 * days, days);
    }
    case Formula::Transport: {
      // allowance = monthly allowance / 30 x unpaid days, owed only while the salary is at
      // most twice the legal minimum (the caller leaves 0 otherwise)
      const double days = unpaid_days(b);
      const double monthly = b.transport.value_or(0);
      return paid(monthly, monthly / 30 * days, days);
    }
    case Formula::Health:
    case Formula::Pension:
      // contribution = salary lines x rate / 100; the line carries the salary lines as its
      // base and the rate as its percentage
      return paid(b.salary_lines, b.salary_lines * b.rate / 100, b.rate);
  }
  return std::nullopt;
}

}  // namespace kldfn
