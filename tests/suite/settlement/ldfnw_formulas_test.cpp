// The computation's formulas against figures worked out by hand.
#include <gtest/gtest.h>

#include "suite/settlement/ldfnw_formulas.h"

namespace {

using kldfn::Formula;

// The expected figures follow a 30-day month and 360-day year with both ends counted, a day 31
// counting as day 30. From 31 January to 1 March is 2 x 30 + (1 - 30) + 1 = 32. Reversed dates and
// a zero start date give 0, so a caller never gets a negative count.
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
        Case{rt::date(3, 1, 2020), rt::date(9, 15, 2026), 2355},
        Case{rt::date(9, 15, 2026), rt::date(9, 15, 2026), 1},
        Case{rt::date(9, 16, 2026), rt::date(9, 15, 2026), 0}, Case{0, rt::date(9, 15, 2026), 0}})
    EXPECT_EQ(kldfn::days360(c.from, c.to), c.days) << c.from << " " << c.to;
}

// Salary 3,000,000 from 1 March 2020 to 15 September 2026: 2,355 days of service, 255 days
// in 2026, 75 in its second half; 75 holiday days enjoyed.
kldfn::Basis basis() {
  // service_days is filled in by hand and not derived from the dates, so a test that moves start
  // or retirement has to change it too if the formula under test reads it.
  kldfn::Basis b;
  b.salary = 3000000;
  b.start = rt::date(3, 1, 2020);
  b.retirement = rt::date(9, 15, 2026);
  b.service_days = 2355;
  b.holidays_taken = 75;
  b.indemnity = true;
  return b;
}

TEST(Formulas, LinesOfOneSettlement) {
  struct Case {
    Formula f;
    double base, value, days_or_rate;
  };
  // The interest line's base is the severance value, not the salary, and its rate is 12% x 255 /
  // 360 = 0.085. The indemnity takes 30 days for the first year and 20 for each further 360: 2355
  // - 360 = 1995 days remain.
  for (const Case& c : {
           Case{Formula::Severance, 3000000, 2125000, 255},           // 3e6 x 255 / 360
           Case{Formula::SeveranceInterest, 2125000, 180625, 0.085},  // x 255 x 12% / 360
           Case{Formula::ServicePremium, 3000000, 625000, 75},        // 3e6 x 75 / 360
           Case{Formula::Holidays, 3000000, 2312500, 23.125},         // (2355 - 24x75) / 24 days
           Case{Formula::Indemnity, 3000000, 14083333.33,
                140.833333},  // 30 + 20 x 1995/360, in cents
       }) {
    const auto line = kldfn::compute(c.f, basis());
    // The result is an optional, so the test must stop here before the lines below dereference an
    // empty one.
    ASSERT_TRUE(line) << static_cast<int>(c.f);
    EXPECT_NEAR(line->base, c.base, 1e-6) << static_cast<int>(c.f);
    // The tolerance is finer than a cent on purpose: an indemnity left unrounded at 14083333.3333
    // would miss 14083333.33 by 0.0033 and fail.
    EXPECT_NEAR(line->value, c.value, 1e-5) << static_cast<int>(c.f);
    EXPECT_NEAR(line->days_or_rate, c.days_or_rate, 1e-6) << static_cast<int>(c.f);
  }
}

// Severance counts from 1 January and the premium from 1 July, unless service began later. Here
// both count from 10 August: 3,000,000 x 36 / 360 = 300,000.
TEST(Formulas, AStartInsideTheYearOrHalfYearCountsFromIt) {
  kldfn::Basis b = basis();
  b.start = rt::date(8, 10, 2026);
  b.service_days = 36;  // 10 August to 15 September
  EXPECT_NEAR(kldfn::compute(Formula::Severance, b)->value, 300000, 1e-6);
  EXPECT_NEAR(kldfn::compute(Formula::ServicePremium, b)->value, 300000, 1e-6);
  // In the first half-year the premium runs from 1 January to 30 June, 180 days, which gives half
  // a salary.
  b.retirement = rt::date(6, 30, 2026);  // first half-year
  // service_days stays at 36 although these dates span 540 days. The indemnity below goes by that
  // field: from the dates it would be 40 days' pay, not 30.
  b.start = rt::date(1, 1, 2025);
  EXPECT_NEAR(kldfn::compute(Formula::ServicePremium, b)->value, 1500000, 1e-6);
  // Less than a year of service: the first year's 30 days.
  EXPECT_NEAR(kldfn::compute(Formula::Indemnity, b)->value, 3000000, 1e-6);
}

// An empty optional stands for nothing to pay, so callers write no line at all instead of one with
// a zero or negative value.
TEST(Formulas, NothingToPayGivesNoLine) {
  kldfn::Basis b = basis();
  b.indemnity = false;
  EXPECT_FALSE(kldfn::compute(Formula::Indemnity, b));
  b = basis();
  // 100 days enjoyed use up 100 x 24 = 2400 days of service against 2355 worked, so the balance is
  // negative.
  b.holidays_taken = 100;  // more enjoyed than earned
  EXPECT_FALSE(kldfn::compute(Formula::Holidays, b));
  b = basis();
  b.salary = 0;
  EXPECT_FALSE(kldfn::compute(Formula::Severance, b));
}

// Codes match after trimming and without regard to case; an unknown or blank code gives an empty
// optional, not a default formula.
TEST(Formulas, PoliciesNameTheFormulas) {
  EXPECT_EQ(kldfn::formula_of_policy("LDF01"), Formula::Severance);
  EXPECT_EQ(kldfn::formula_of_policy(" ldf02 "), Formula::SeveranceInterest);
  EXPECT_EQ(kldfn::formula_of_policy("LDF03"), Formula::ServicePremium);
  EXPECT_EQ(kldfn::formula_of_policy("LDF04"), Formula::Holidays);
  EXPECT_EQ(kldfn::formula_of_policy("LDF05"), Formula::Indemnity);
  EXPECT_FALSE(kldfn::formula_of_policy("LDF09"));
  EXPECT_FALSE(kldfn::formula_of_policy(""));
}

}  // namespace
