// The settlement records on the engines: blank values as the SQL of the registers sees
// them, and the statement that takes the lines of one header.
#include <gtest/gtest.h>

#include <set>

#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/tables.h"
#include "suite/siblings/kllq.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace {

class SettlementDb : public dbtest::DbTest {
 protected:
  int add_header(const char* employee, std::string_view state, std::string_view reliq = " ") {
    LQE.clear();
    LQE.EMPLEADO = employee;
    LQE.F_RETIRO = rt::date(3, 31, 2026);
    LQE.ESTADO = state;
    LQE.INDRELIQ = reliq;
    shared::store_blank_state(LQE);
    EXPECT_TRUE(LQE.add()) << LQE.driver_error();
    return LQE.CNS;
  }
  static long long count(const std::string& where_clause) {
    return testsupport::count_rows("LQE", where_clause);
  }
};

TEST_F(SettlementDb, BlankStateIsOneSpaceToTheBrowseFilter) {
  const int pending = add_header("1001", "");
  const int deferred = add_header("1002", shared::kStateDeferred);
  add_header("1003", shared::kStateClosed);
  add_header("1004", shared::kStateReversed);
  add_header("1005", "", shared::kReliqAutomatic);
  EXPECT_GT(pending, 0);
  EXPECT_NE(pending, deferred);  // numbers come from the database

  // The main browse's filter: every state but '2' and 'D', no re-settlements.
  const std::string filter =
      "ESTADO NOT IN (" + FNSQLFMT("2") + "," + FNSQLFMT("D") + ") AND INDRELIQ = " + FNSQLFMT(" ");
  ASSERT_TRUE(LQE.sql("SELECT * FROM LQE WHERE " + filter + " ORDER BY CNS")) << LQE.driver_error();
  std::set<int> seen;
  while (LQE.next()) seen.insert(LQE.CNS);
  EXPECT_EQ(seen, (std::set<int>{pending, deferred}));

  EXPECT_EQ(count("ESTADO = ' '"), 2);  // the pending header and the re-settlement
  EXPECT_EQ(count("ESTADO IS NULL"), 0);
  EXPECT_EQ(count("ESTADO IN (' ','0')"), 2);
}

TEST_F(SettlementDb, LinesOfAHeaderNeedAllThreeColumns) {
  add_header("1001", "");
  LQERecord header;
  header.assign(LQE);

  auto add_line = [&](const char* concept_code, rt::Date retiro) {
    LQD.clear();
    shared::tie_to_header(LQD, header);
    LQD.F_RETIRO = retiro;
    LQD.CONCEPTO = concept_code;
    LQD.VALOR = 1000;
    shared::store_loan_number(LQD);
    EXPECT_TRUE(LQD.add()) << LQD.driver_error();
    return LQD.CNS.value();
  };
  const int salary = add_line("0001", header.F_RETIRO);
  const int premium = add_line("0103", header.F_RETIRO);
  add_line("0104", rt::date(3, 30, 2026));  // same employee and number, another date

  ASSERT_TRUE(LQD.sql(shared::lines_of_header_sql(header, kllq::date_picture())))
      << LQD.driver_error();
  std::set<int> seen;
  while (LQD.next()) {
    EXPECT_TRUE(shared::belongs_to(LQD, header));
    seen.insert(LQD.CNS);
  }
  EXPECT_EQ(seen, (std::set<int>{salary, premium}));
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM LQD WHERE N_PRESTAMO = ' '"), 3);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM LQD WHERE N_PRESTAMO IS NULL"), 0);
}

}  // namespace
