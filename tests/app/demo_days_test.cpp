// The demo company lives in the month of the day it is laid on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/db_setup.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

class DemoDays : public dbtest::DbTest {
 protected:
  void TearDown() override { rt::fix_today(0); }

  static void lay_demo(rt::Date day) {
    rt::fix_today(day);
    std::ostringstream out, err;
    ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  }
};

double count(const std::string& sql) {
  db::Status st;
  const double n = db::scalar_number(sql, &st);
  EXPECT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
  return n;
}

std::string year_month(rt::Date d) {
  return fmt::format("{:04}{:02}", rt::year(d), rt::month(d));
}

// On any day, the month of the day is the first open payroll period and accounting month,
// the month before it is closed, the pending settlements accumulate and are dated in it with
// its novelties, and what the demo holds as past (holidays, closed settlements) is past.
TEST_F(DemoDays, OpenPeriodsSettlementsAndHolidaysAreAroundTheDay) {
  if (IsSkipped()) return;
  for (const rt::Date day : {rt::date(4, 30, 2026), rt::date(1, 1, 2027), rt::date(2, 29, 2028),
                             rt::date(12, 31, 2026), rt::date(3, 1, 2027)}) {
    dbtest::empty_tables();
    ASSERT_NO_FATAL_FAILURE(lay_demo(day));
    const std::string on = std::to_string(rt::to_yyyymmdd(day)), now = year_month(day);
    const std::string before = year_month(rt::date(rt::month(day), 0, rt::year(day)));
    const struct {
      std::string sql;
      double expected;
    } checks[] = {
        // The first open period of each payroll is the day's month; the month before is closed.
        {"SELECT COUNT(*) FROM CPR WHERE ESTADO = ' ' AND ANO || MES < '" + now + "'", 0},
        {"SELECT COUNT(*) FROM CPR WHERE ESTADO = ' ' AND ANO || MES = '" + now + "'", 3},
        {"SELECT COUNT(*) FROM CPR WHERE ESTADO = 'C' AND ANO || MES = '" + before + "'", 3},
        {"SELECT COUNT(*) FROM CPC WHERE ESTADO = 0 AND ANO || MES = '" + now + "'", 1},
        {"SELECT COUNT(*) FROM CPC WHERE ESTADO = 1 AND ANO || MES = '" + before + "'", 1},
        {"SELECT COUNT(*) FROM CAT WHERE ANO || MES = '" + now + "'", 1},
        {"SELECT COUNT(*) FROM LQE WHERE ESTADO = ' ' AND PER_PRO_ACUM = '" + now + "01'", 2},
        {"SELECT COUNT(DISTINCT LQE.CNS) FROM LQE, NVN WHERE LQE.ESTADO = ' ' AND "
         "NVN.EMPLEADO = LQE.EMPLEADO AND NVN.ENVIO = 'LX' AND NVN.ANO || NVN.MES = '" +
             now + "'",
         2},
    };
    for (const auto& c : checks) EXPECT_EQ(count(c.sql), c.expected) << on << ": " << c.sql;

    const rt::Date first = rt::date(rt::month(day), 1, rt::year(day));
    const rt::Date last = rt::date(rt::month(day) + 1, 0, rt::year(day));
    struct Settlement {
      std::string who, state;
      rt::Date retired, hired, settled, accounted;
    };
    std::vector<Settlement> settlements;
    ASSERT_TRUE(LQE.sql("SELECT * FROM LQE"));
    while (LQE.next())
      settlements.push_back({on + " " + LQE.EMPLEADO.text(), rt::trim(LQE.ESTADO.text()),
                             LQE.F_RETIRO, LQE.F_INGRESO, LQE.F_LIQ, LQE.FECHACTABLE});
    for (const Settlement& s : settlements) {
      if (s.state.empty()) {  // pending: retired and accounted in the day's month
        EXPECT_GE(s.retired, first) << s.who;
        EXPECT_GE(s.accounted, first) << s.who;
        EXPECT_LE(s.accounted, last) << s.who;
      } else if (s.state == "2") {  // closed months before
        EXPECT_LT(s.settled, first) << s.who;
      }
      EXPECT_GT(s.retired, s.hired) << s.who;
      // The minimum legal salary of the retirement's year.
      EXPECT_EQ(count(fmt::format("SELECT COUNT(*) FROM ESSO WHERE ANO = {} AND CLASE = 'SALARIOS'",
                                  rt::year(s.retired))),
                1)
          << s.who;
    }
    ASSERT_TRUE(VAC.sql("SELECT * FROM VAC"));
    int holidays = 0;
    while (VAC.next()) {
      ++holidays;
      EXPECT_LT(VAC.F_REG_P.value(), day) << on << " " << VAC.EMPLEADO.text();
      EXPECT_GT(VAC.F_SAL_P.value(), 0) << on << " " << VAC.EMPLEADO.text();
    }
    EXPECT_GT(holidays, 0) << on;
  }
}

// Laid again a month later on the same database, the demo adds the new month's rows but no
// second settlement for an employee who has one.
TEST_F(DemoDays, LaidAgainInAnotherMonthItSettlesNoEmployeeTwice) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(lay_demo(rt::date(4, 30, 2026)));
  const double settlements = count("SELECT COUNT(*) FROM LQE");
  const double lines = count("SELECT COUNT(*) FROM LQD");
  ASSERT_NO_FATAL_FAILURE(lay_demo(rt::date(5, 4, 2026)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE"), settlements);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), lines);
}

}  // namespace
