#pragma once
// The formulas of the computation library, apart from the data they are fed with.
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/date.h"

namespace kldfn {

// What one settlement's lines are computed from.
struct Basis {
  double salary = 0;          // monthly salary
  rt::Date start = 0;         // start of the employment
  rt::Date retirement = 0;    // last day worked
  rt::Date paid_through = 0;  // last day the payroll paid (LQE:F_ULP); 0 when none
  double service_days = 0;    // days of service that count
  double holidays_taken = 0;  // holiday days already enjoyed over the whole employment
  bool indemnity = false;     // the retirement motive calls for an indemnity
  // The monthly transport allowance the employee is owed (0 when the salary is above twice
  // the legal minimum); nullopt when the year's minimum or allowance is not known.
  std::optional<double> transport;
  double salary_lines = 0;  // value of the settlement's salary lines (health and pension)
  double rate = 0;          // percentage of the concept's contribution (health, pension)
};

// The kinds of line, by the concept's policy (CPT:POL_DEF): "LDF01" severance, "LDF02" its
// interest, "LDF03" service premium, "LDF04" holidays, "LDF05" indemnity, "SAL" the salary
// of the days not yet paid, "AUX" their transport allowance, "SSA" and "SPE" the health and
// pension contributions. The line of a percentage policy (LDF02, SSA, SPE) carries a rate in
// LQD:DIAS_PORC, the others days.
enum class Formula {
  Severance,
  SeveranceInterest,
  ServicePremium,
  Holidays,
  Indemnity,
  Salary,
  Transport,
  Health,
  Pension
};
std::optional<Formula> formula_of_policy(std::string_view pol_def);
// Health and pension are deductions on the salary lines, computed after them.
bool is_contribution(Formula f);

// One computed line: the salary base (SAL_PRO), the value and the days or percentage.
struct Line {
  double base = 0;
  double value = 0;
  double days_or_rate = 0;
};

// An amount in whole cents, so that a voucher made of the lines balances.
double cents(double amount);

// Days from one date to another, both included, on the 360-day calendar (every month has
// 30 days: the 31st, and the last day of February, count as the 30th). 0 when the dates are
// missing or out of order.
double days360(rt::Date from, rt::Date to);
// The same count without the first day: 0 from a date to itself, negative backwards.
double days360_between(rt::Date from, rt::Date to);

// The days of the last period that the payroll has not paid: from the day after
// paid_through (the first of the retirement month when there is none, never before the
// start) to the retirement.
double unpaid_days(const Basis& b);

// The line of the formula; nullopt when it has nothing to pay (no days, no salary, or no
// indemnity for the motive).
std::optional<Line> compute(Formula f, const Basis& b);

}  // namespace kldfn
