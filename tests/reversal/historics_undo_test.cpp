// The undo of the cost-centre historics: a settlement's posting is taken back by what it
// added, so that what other settlements added to the same rows, before or after it, stays.
#include <gtest/gtest.h>

#include "platform/db/scalar.h"
#include "posting/posting.h"
#include "reversal/counter_entries.h"
#include "reversal_harness.h"
#include "shared/lqe.h"
#include "shared/row_journal.h"
#include "shared/tables.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace reversaltest {
namespace {

constexpr int32_t kA = 101, kB = 102;

class HistoricsUndo : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    suite::register_tables();
    shared::register_tables();
  }
  // The key of cost centre cc's row in h; true when the row is there.
  static bool find(db::Table<HCCRecord>& h, const std::string& cc) {
    h.clear();
    h.ANO = "2026";
    h.MES = "03";
    h.PERIODO = "01";
    h.CCOSTO = cc;
    h.CONCEPTO = "0001";
    return h.get(h.HCCLLAVE);
  }
  // The posting of settlement cns adds hours and value to the row of cost centre cc.
  static void post(int32_t cns, const std::string& cc, double hours, double value) {
    shared::RowJournal journal(posting::kProcess, cns);
    db::Table<HCCRecord> h;
    if (!find(h, cc)) {
      h.HORAS = hours;
      h.VALOR = value;
      ASSERT_TRUE(h.add()) << h.driver_error();
      ASSERT_TRUE(journal.added(h)) << journal.error();
      return;
    }
    const std::string before = shared::row_image(h);
    h.HORAS = h.HORAS + hours;
    h.VALOR = h.VALOR + value;
    ASSERT_TRUE(h.put()) << h.driver_error();
    ASSERT_TRUE(journal.changed(h, before)) << journal.error();
  }
  static void reverse(int32_t cns) {
    Harness h;
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(reversal::undo_historics(*h.run)) << h.all();
  }
  // "hours/value" of the row, "none" when it is not there.
  static std::string row(const std::string& cc) {
    db::Table<HCCRecord> h;
    if (!find(h, cc)) return "none";
    return rt::to_text(h.HORAS) + "/" + rt::to_text(h.VALOR);
  }
  static int records(int32_t cns) {
    return static_cast<int>(
        db::scalar_number("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns)));
  }
};

TEST_F(HistoricsUndo, EachSettlementTakesBackWhatItAddedInEitherOrder) {
  for (const bool first_a : {true, false}) {
    dbtest::empty_tables();
    db::Table<HCCRecord> h;
    find(h, "CC1");
    h.HORAS = 10;
    h.VALOR = 1000;
    ASSERT_TRUE(h.add());
    post(kA, "CC1", 5, 500.25);
    post(kB, "CC1", 3, 300);
    ASSERT_EQ(row("CC1"), "18/1800.25");
    reverse(first_a ? kA : kB);
    EXPECT_EQ(row("CC1"), first_a ? "13/1300" : "15/1500.25");
    reverse(first_a ? kB : kA);
    EXPECT_EQ(row("CC1"), "10/1000");
    EXPECT_EQ(records(kA) + records(kB), 0);
  }
}

TEST_F(HistoricsUndo, ARowThePostingMadeGoesWhenNothingElseIsInIt) {
  post(kA, "CC2", 5, 500);
  post(kB, "CC2", 3, 300);
  reverse(kA);
  // What stays is the second settlement's, which now takes the row away with its reversal.
  EXPECT_EQ(row("CC2"), "3/300");
  reverse(kB);
  EXPECT_EQ(row("CC2"), "none");

  post(kA, "CC3", 5, 500);
  reverse(kA);
  EXPECT_EQ(row("CC3"), "none");
  EXPECT_EQ(records(kA) + records(kB), 0);
}

TEST_F(HistoricsUndo, ARowThatIsGoneIsNotMadeAgain) {
  post(kA, "CC4", 5, 500);
  db::Table<HCCRecord> h;
  ASSERT_TRUE(h.sql("DELETE FROM HCC"));
  reverse(kA);
  EXPECT_EQ(row("CC4"), "none");
  EXPECT_EQ(records(kA), 0);
}

}  // namespace
}  // namespace reversaltest
