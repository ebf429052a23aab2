// The benches' time per statement shape.
#include <gtest/gtest.h>

#include "platform/db/timing.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class TimingTest : public DbTest {
 protected:
  void TearDown() override { db::time_statements(false); }
};

// Texts that differ only in their values are one shape; bound statements and the table
// operations count too; switching on again starts from nothing.
TEST_F(TimingTest, OneShapePerStatementWhateverItsValues) {
  db::time_statements(true);
  add_tqa("A", 20240101);
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE EMPLEADO = 'O''Brien' AND NUM = 12"));
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE EMPLEADO = 'B'  AND NUM = 3"));
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM = ?", {1}));
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM = ?", {2}));
  const std::vector<db::ShapeTime> times = db::statement_times();
  auto count = [&](const std::string& shape) {
    for (const db::ShapeTime& t : times)
      if (t.shape == shape) return t.count;
    return uint64_t{0};
  };
  EXPECT_EQ(count("SELECT * FROM TQA WHERE EMPLEADO = ? AND NUM = ?"), 2u);
  EXPECT_EQ(count("SELECT * FROM TQA WHERE NUM = :p1"), 2u);
  EXPECT_EQ(times.size(), 3u);  // the insert of add_tqa
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i - 1].ms, times[i].ms);

  db::time_statements(false);
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM = ?", {3}));
  db::time_statements(true);
  EXPECT_TRUE(db::statement_times().empty());
}

}  // namespace
