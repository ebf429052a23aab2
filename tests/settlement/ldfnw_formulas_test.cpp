// The computation's formulas against figures worked out by hand.
#include <gtest/gtest.h>

#include "settlement/ldfnw_formulas.h"

namespace {

using kldfn::Formula;

TEST(Days360, CountsBothEndsOnThirtyDayMonths) {
  struct Case {
    rt::Date from, to;
    double days;
  };
  for (const Case& c :
       {Case{rt::date(1, 1, 2026), rt::date(6, 30, 2026), 180},
        Case{rt::date(1, 1, 2026), rt::date(12, 31, 2026), 360},
        Case{rt::date(1, 15, 2026), rt::date(2, 14, 2026), 30},
        Case{rt::date(1, 31, 2026), rt::date(3, 1, 2026), 32},
        Case{rt::date(1, 1, 2026), rt::date(2, 28, 2026), 60},  // the last of February is the 30th
        Case{rt::date(2, 1, 2024), rt::date(2, 29, 2024), 30},
        Case{rt::date(2, 1, 2024), rt::date(2, 28, 2024), 28},
        Case{rt::date(2, 28, 2026), rt::date(3, 1, 2026), 2},
        Case{rt::date(3, 1, 2020), rt::date(9, 15, 2026), 2355},
        Case{rt::date(9, 15, 2026), rt::date(9, 15, 2026), 1},
        Case{rt::date(9, 16, 2026), rt::date(9, 15, 2026), 0}, Case{0, rt::date(9, 15, 2026), 0}})
    EXPECT_EQ(kldfn::days360(c.from, c.to), c.days) << c.from << " " << c.to;
}

// Salary 3,000,000 from 1 March 2020 to 15 September 2026: 2,355 days of service, 255 days
// in 2026, 75 in its second half; 75 holiday days enjoyed.
kldfn::Basis basis() {
  kldfn::Basis b;
  b.salary = 3000000;
  b.start = rt::date(3, 1, 2020);
  b.retirement = rt::date(9, 15, 2026);
  b.service_days = 2355;
  b.holidays_taken = 75;
  b.indemnity = true;
  b.salary_lines = 1500000;
  b.rate = 4;
  return b;
}

TEST(Formulas, LinesOfOneSettlement) {
  struct Case {
    Formula f;
    double base, value, days_or_rate;
  };
  for (const Case& c : {
           Case{Formula::Severance, 3000000, 2125000, 255},           // 3e6 x 255 / 360
           Case{Formula::SeveranceInterest, 2125000, 180625, 0.085},  // x 255 x 12% / 360
           Case{Formula::ServicePremium, 3000000, 625000, 75},        // 3e6 x 75 / 360
           Case{Formula::Holidays, 3000000, 2312500, 23.125},         // (2355 - 24x75) / 24 days
           Case{Formula::Indemnity, 3000000, 14083333.33,
                140.833333},                             // 30 + 20 x 1995/360, in cents
           Case{Formula::Salary, 3000000, 1500000, 15},  // 1 to 15 September unpaid
           Case{Formula::Health, 1500000, 60000, 4},     // 4% of the salary lines
           Case{Formula::Pension, 1500000, 60000, 4},
       }) {
    const auto line = kldfn::compute(c.f, basis());
    ASSERT_TRUE(line) << static_cast<int>(c.f);
    EXPECT_NEAR(line->base, c.base, 1e-6) << static_cast<int>(c.f);
    EXPECT_NEAR(line->value, c.value, 1e-5) << static_cast<int>(c.f);
    EXPECT_NEAR(line->days_or_rate, c.days_or_rate, 1e-6) << static_cast<int>(c.f);
  }
}

TEST(Formulas, AStartInsideTheYearOrHalfYearCountsFromIt) {
  kldfn::Basis b = basis();
  b.start = rt::date(8, 10, 2026);
  b.service_days = 36;  // 10 August to 15 September
  EXPECT_NEAR(kldfn::compute(Formula::Severance, b)->value, 300000, 1e-6);
  EXPECT_NEAR(kldfn::compute(Formula::ServicePremium, b)->value, 300000, 1e-6);
  b.retirement = rt::date(6, 30, 2026);  // first half-year
  b.start = rt::date(1, 1, 2025);
  EXPECT_NEAR(kldfn::compute(Formula::ServicePremium, b)->value, 1500000, 1e-6);
  // Less than a year of service: the first year's 30 days.
  EXPECT_NEAR(kldfn::compute(Formula::Indemnity, b)->value, 3000000, 1e-6);
}

TEST(Formulas, NothingToPayGivesNoLine) {
  kldfn::Basis b = basis();
  b.indemnity = false;
  EXPECT_FALSE(kldfn::compute(Formula::Indemnity, b));
  b = basis();
  b.holidays_taken = 100;  // more enjoyed than earned
  EXPECT_FALSE(kldfn::compute(Formula::Holidays, b));
  b = basis();
  b.salary = 0;
  EXPECT_FALSE(kldfn::compute(Formula::Severance, b));
}

// Salary 2,000,000 with the allowance of 249,095: the allowance of the unpaid days, and the
// allowance in the base of the severance, its interest and the premium (not the holidays).
TEST(Formulas, TheTransportAllowanceAndItsPlaceInTheBase) {
  kldfn::Basis b = basis();
  b.salary = 2000000;
  b.transport = 249095;
  struct Case {
    Formula f;
    double base, value;
  };
  for (const Case& c : {
           Case{Formula::Transport, 249095, 124547.5},                // 249,095 / 30 x 15
           Case{Formula::Severance, 2249095, 1593108.96},             // 2,249,095 x 255 / 360
           Case{Formula::SeveranceInterest, 1593108.958, 135414.26},  // x 8.5%
           Case{Formula::ServicePremium, 2249095, 468561.46},         // x 75 / 360
           Case{Formula::Holidays, 2000000, 1541666.67},              // 23.125 days of salary
       }) {
    const auto line = kldfn::compute(c.f, b);
    ASSERT_TRUE(line) << static_cast<int>(c.f);
    EXPECT_NEAR(line->base, c.base, 1e-3) << static_cast<int>(c.f);
    EXPECT_NEAR(line->value, c.value, 1e-6) << static_cast<int>(c.f);
  }
  b.transport = 0;  // salary above twice the minimum
  EXPECT_FALSE(kldfn::compute(Formula::Transport, b));
}

// The unpaid days run from the day after the last payment, or from the first of the
// retirement month, never from before the start.
TEST(Formulas, UnpaidDaysOfTheLastPeriod) {
  struct Case {
    rt::Date start, paid_through, retirement;
    double days;
  };
  for (const Case& c : {
           Case{rt::date(3, 1, 2020), rt::date(8, 31, 2026), rt::date(9, 15, 2026), 15},
           Case{rt::date(3, 1, 2020), 0, rt::date(9, 15, 2026), 15},
           Case{rt::date(3, 1, 2020), rt::date(7, 31, 2026), rt::date(9, 15, 2026), 45},
           Case{rt::date(9, 10, 2026), rt::date(8, 31, 2026), rt::date(9, 15, 2026), 6},
           Case{rt::date(3, 1, 2020), rt::date(1, 31, 2026), rt::date(2, 28, 2026), 30},
           Case{rt::date(3, 1, 2020), rt::date(9, 15, 2026), rt::date(9, 15, 2026), 0},
       }) {
    kldfn::Basis b = basis();
    b.start = c.start;
    b.paid_through = c.paid_through;
    b.retirement = c.retirement;
    EXPECT_EQ(kldfn::unpaid_days(b), c.days) << c.paid_through << " " << c.retirement;
    EXPECT_EQ(kldfn::compute(Formula::Salary, b).has_value(), c.days > 0);
  }
}

TEST(Formulas, PoliciesNameTheFormulas) {
  EXPECT_EQ(kldfn::formula_of_policy("LDF01"), Formula::Severance);
  EXPECT_EQ(kldfn::formula_of_policy(" ldf02 "), Formula::SeveranceInterest);
  EXPECT_EQ(kldfn::formula_of_policy("LDF03"), Formula::ServicePremium);
  EXPECT_EQ(kldfn::formula_of_policy("LDF04"), Formula::Holidays);
  EXPECT_EQ(kldfn::formula_of_policy("LDF05"), Formula::Indemnity);
  EXPECT_EQ(kldfn::formula_of_policy("SAL"), Formula::Salary);
  EXPECT_EQ(kldfn::formula_of_policy("AUX"), Formula::Transport);
  EXPECT_EQ(kldfn::formula_of_policy("SSA"), Formula::Health);
  EXPECT_EQ(kldfn::formula_of_policy("SPE"), Formula::Pension);
  EXPECT_FALSE(kldfn::formula_of_policy("LDF09"));
  EXPECT_FALSE(kldfn::formula_of_policy(""));
}

}  // namespace
