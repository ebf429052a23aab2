// Number series: each number once, whoever asks at the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

class Numbering : public dbtest::DbTest {
 protected:
  // Voucher and payable series are kept per company, so a company must be set before any number is
  // taken.
  void SetUp() override {
    dbtest::DbTest::SetUp();
    suite::glo().CIAUSR = "CIA1";
  }
};

// A series starts at 1 when first asked for, and its name is trimmed. A blank or unusable name
// answers 0, which is never a valid number, and clears the CNS buffer.
TEST_F(Numbering, EachSeriesCountsOnItsOwnAndTheNumberIsInTheBuffer) {
  if (IsSkipped()) return;
  EXPECT_EQ(OGENCNS("AUTLQE"), 1);
  EXPECT_EQ(OGENCNS("AUTLQE"), 2);
  EXPECT_EQ(OGENCNS("RMLQE"), 1);
  EXPECT_EQ(OGENCNS(" AUTLQE "), 3);
  EXPECT_EQ(CNS.MODULO.text(), "AUTLQE");
  EXPECT_EQ(CNS.CONSECUTIVO.value(), 3);
  EXPECT_EQ(OGENCNS(""), 0);
  EXPECT_EQ(OGENCNS("A\xff"), 0);  // no literal holds it
  EXPECT_TRUE(CNS.MODULO.empty());
  // Documents per voucher type and period, payables per prefix, of the company in use.
  EXPECT_EQ(OGENCBT("LQ", "202603", "9"), "1");
  EXPECT_EQ(OGENCBT("LQ", "202603", "9"), "2");
  EXPECT_EQ(OGENCBT("LQ", "202604", "9"), "1");
  EXPECT_EQ(OGENCBT("NC", "202603", "9"), "1");
  // FCTP and FCT are separate series although one name begins with the other, so each starts at 1.
  EXPECT_EQ(OGENGCSS("FCTP", "1", ""), "FCTP1");
  EXPECT_EQ(OGENGCSS("FCT", "1", ""), "FCT1");
  // The same voucher type and period begin again at 1 under another company.
  suite::glo().CIAUSR = "CIA2";
  EXPECT_EQ(OGENCBT("LQ", "202603", "9"), "1");
}

// The number is taken inside the caller's transaction. Leaving the block without a commit rolls it
// back, so a failed document leaves no gap in the series.
TEST_F(Numbering, ARolledBackNumberIsTakenAgain) {
  if (IsSkipped()) return;
  {
    db::Transaction tx;
    EXPECT_EQ(OGENCNS("DEVLQE"), 1);
  }
  EXPECT_EQ(OGENCNS("DEVLQE"), 1);
}

TEST_F(Numbering, TwoThreadsAtOnceNeverGetTheSameNumber) {
  if (IsSkipped()) return;
  constexpr int kEach = 150;
  // Each thread fills its own vector, so no lock is needed; the vectors are read only after both
  // threads have been joined.
  std::vector<int32_t> got[2];
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) got[t].push_back(OGENCNS("AUTLQE"));
      // The session belongs to the thread, so it has to be closed here, before the thread ends.
      db::close_thread_session();
    });
  for (auto& t : threads) t.join();
  std::set<int32_t> all;
  for (const auto& g : got) {
    EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
    all.insert(g.begin(), g.end());
  }
  // 300 distinct values running from 1 to 300 mean no repeats and no gaps. A call that failed with
  // 0 would show up as the smallest value.
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kEach);
}

}  // namespace
