#include "platform/run/clock_key.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

KLLD_RECORD_BEGIN(TCK)
KLLD_CSTRING(LLAVE, 41)
KLLD_KEY(TCKLLAVE, true, "LLAVE")
KLLD_RECORD_END(TCK)
KLLD_TABLE_DEFINE(TCK)

namespace {

const rt::Date kDay = rt::date(3, 5, 2024);
rt::Date day() {
  return kDay;
}
rt::Time frozen() {
  return rt::time_of(10, 0, 0);
}

std::string key(int64_t hundredths) {
  return "DACA20240305" + run::Stamp{kDay, hundredths}.clock8();
}

bool add_key() {
  return run::add_with_clock_key(
      TCK, [](const run::Stamp& s) { TCK.LLAVE = "DACA" + s.ymd() + s.clock8(); }, day, frozen);
}

class ClockKey : public dbtest::DbTest {};

// Far more than 100 keys within one hundredth, on four threads: no two alike, no retry needed.
TEST_F(ClockKey, UniqueInTheProcessAtAHighRate) {
  std::vector<std::thread> threads;
  std::atomic<int> failed{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i)
        if (!add_key()) ++failed;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(DISTINCT LLAVE) FROM TCK"), 1200);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TCK WHERE LLAVE LIKE 'DACA20240305%'"), 1200);
}

// A key another process took is passed over; a key that can never be free ends the tries.
TEST_F(ClockKey, RetriesAreBounded) {
  const run::Stamp s = run::next_stamp(kDay, frozen());
  TCK.clear();
  TCK.LLAVE = key(s.hundredths + 1);
  ASSERT_TRUE(TCK.add());
  EXPECT_TRUE(add_key());
  EXPECT_EQ(TCK.LLAVE.text(), key(s.hundredths + 2));

  // A key that never changes: the first call adds it, the next gives up after its tries.
  EXPECT_TRUE(run::add_with_clock_key(TCK, [&](const run::Stamp&) { TCK.LLAVE = "OTRA"; }));
  int made = 0;
  EXPECT_FALSE(run::add_with_clock_key(TCK, [&](const run::Stamp&) {
    ++made;
    TCK.LLAVE = "OTRA";
  }));
  EXPECT_EQ(made, run::kClockKeyTries);
  EXPECT_EQ(TCK.error_code(), db::kDuplicate);
}

// Another run that went ahead of the clock (a key every settlement, faster than one a
// hundredth) left its keys just after the clock: the next run passes over all of them.
TEST_F(ClockKey, PassesOverTheKeysOfARunThatWentAhead) {
  const run::Stamp s = run::next_stamp(kDay, frozen());
  for (int i = 1; i <= 1000; ++i) {
    TCK.clear();
    TCK.LLAVE = key(s.hundredths + i);
    ASSERT_TRUE(TCK.add());
  }
  EXPECT_TRUE(add_key());
  EXPECT_GT(TCK.LLAVE.text(), key(s.hundredths + 1000));
  EXPECT_EQ(db::scalar_number("SELECT COUNT(DISTINCT LLAVE) FROM TCK"), 1001);
}

TEST(Stamp, Texts) {
  const run::Stamp s{rt::date(3, 5, 2024), 3600000};
  EXPECT_EQ(s.ymd(), "20240305");
  EXPECT_EQ(s.clock8(), "03600000");
  EXPECT_EQ(s.clock(), "3600000");
}

}  // namespace
