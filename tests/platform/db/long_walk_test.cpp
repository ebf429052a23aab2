// Long walks (TableAccess::long_walk): on PostgreSQL the result comes from a cursor on the
// server a chunk at a time, with other statements between the chunks; SQLite steps.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

constexpr size_t kChunk = 3;

class LongWalkTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (int i = 1; i <= 10; ++i) add_tqa("A", 20240101, "", 0, i);
  }
  // Cursors open on the server (SQLite has none).
  static int open_cursors() {
    if (db::engine() != db::Engine::PostgreSQL) return 0;
    return static_cast<int>(db::scalar_number("SELECT COUNT(*) FROM pg_cursors"));
  }
  static bool pg() { return db::engine() == db::Engine::PostgreSQL; }
};

// Ten rows in chunks of three, with changes of this table's rows, another table's, a
// transaction of their own (outside one) and reads between the rows: every row comes once,
// in order, and put() changes the row last read.
TEST_F(LongWalkTest, ReadsEveryRowWhileOtherStatementsRun) {
  struct Case {
    bool bound;
    bool in_transaction;
  };
  for (const Case c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "bound " << c.bound << ", in transaction " << c.in_transaction);
    ASSERT_TRUE(db::execute("UPDATE TQA SET VALOR = 0").code == db::kOk);
    ASSERT_TRUE(db::execute("DELETE FROM TQK").code == db::kOk);
    std::optional<db::Transaction> tx;
    if (c.in_transaction) tx.emplace();
    TQA.clear();
    TQA.long_walk(kChunk);
    const std::string text =
        "SELECT * FROM TQA WHERE NUM > " + std::string(c.bound ? "?" : "0") + " ORDER BY CNS";
    ASSERT_TRUE(c.bound ? TQA.sql(text, {0}) : TQA.sql(text)) << TQA.driver_error();
    std::vector<int> read;
    while (TQA.next()) {
      read.push_back(TQA.NUM);
      EXPECT_EQ(open_cursors(), pg() ? 1 : 0);
      TQA.VALOR = TQA.NUM * 2;
      ASSERT_TRUE(TQA.put()) << TQA.driver_error();
      TQK.clear();
      TQK.CODIGO = std::to_string(TQA.NUM);
      if (c.in_transaction) {
        ASSERT_TRUE(TQK.add()) << TQK.driver_error();
      } else {
        db::Transaction own;
        ASSERT_TRUE(TQK.add()) << TQK.driver_error();
        ASSERT_TRUE(own.commit());
      }
      EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQK"), static_cast<double>(read.size()));
    }
    EXPECT_EQ(TQA.error_code(), db::kNoRecord);
    EXPECT_EQ(read, (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(open_cursors(), 0);
    if (tx) {
      EXPECT_TRUE(tx->commit());
    }
    EXPECT_EQ(db::scalar_number("SELECT SUM(VALOR) FROM TQA"), 110.0);
  }
  // An empty result leaves no cursor either.
  TQA.long_walk(kChunk);
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM > 99"));
  EXPECT_FALSE(TQA.next());
  EXPECT_EQ(open_cursors(), 0);
}

// A walk left in the middle closes its cursor: when the table sends another statement or
// starts a walk of its own, when the table goes, and inside a transaction, which then commits.
TEST_F(LongWalkTest, AWalkLeftInTheMiddleClosesItsCursor) {
  const auto read_four = [](db::TableAccess& t) {
    t.long_walk(kChunk);
    ASSERT_TRUE(t.sql("SELECT * FROM TQA ORDER BY CNS")) << t.driver_error();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(t.next()) << t.driver_error();
    EXPECT_EQ(open_cursors(), pg() ? 1 : 0);
  };
  read_four(TQA);
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM = 9"));
  EXPECT_EQ(open_cursors(), 0);
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.NUM, 9);

  read_four(TQA);
  TQA.clear();
  TQA.set(TQA.TQALLAVE0);
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.NUM, 1);
  EXPECT_EQ(open_cursors(), 0);

  {
    db::Table<TQARecord> other;
    read_four(other);
    EXPECT_EQ(other.NUM, 4);
  }
  EXPECT_EQ(open_cursors(), 0);

  db::Transaction tx;
  read_four(TQA);
  ASSERT_TRUE(TQA.sql("UPDATE TQA SET VALOR = 1 WHERE NUM = 1"));
  EXPECT_EQ(open_cursors(), 0);
  EXPECT_TRUE(tx.commit());
  EXPECT_EQ(db::scalar_number("SELECT SUM(VALOR) FROM TQA"), 1.0);
}

// Row 5 makes the engine fail. The rows before it may come first (SQLite, and PostgreSQL
// inside a transaction, where the cursor runs as it is read; outside one the whole result is
// made when the walk starts): then next() reports the failure with the statement walked,
// never the end of the result. No cursor stays behind, and the next walk works.
TEST_F(LongWalkTest, AFailureInTheMiddleIsAFailure) {
  // The subquery's TOP keeps the condition above the order, so it meets the rows in turn.
  const std::string text =
      "SELECT * FROM (SELECT TOP 1000 * FROM TQA ORDER BY CNS) W WHERE (CASE WHEN NUM = 5 THEN "
      "abs(NUM - 5 - 9223372036854775807 - 1) ELSE 0 END) >= 0";
  for (const bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "in a transaction" : "outside a transaction");
    {
      std::optional<db::Transaction> tx;
      if (in_transaction) tx.emplace();
      TQA.long_walk(2);
      std::vector<int> read;
      if (TQA.sql(text)) {
        while (TQA.next()) read.push_back(TQA.NUM);
        EXPECT_EQ(read, (std::vector{1, 2, 3, 4}));
      } else {
        EXPECT_TRUE(pg() && !in_transaction) << "falla al empezar: " << TQA.driver_error();
      }
      EXPECT_EQ(TQA.error_code(), db::kDriverError);
      EXPECT_NE(TQA.status().statement.find("abs(NUM - 5"), std::string::npos)
          << TQA.status().statement;
      EXPECT_FALSE(TQA.next());
    }
    EXPECT_EQ(open_cursors(), 0);
    TQA.long_walk(kChunk);
    ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE NUM > ? ORDER BY CNS", {7}));
    std::vector<int> read;
    while (TQA.next()) read.push_back(TQA.NUM);
    EXPECT_EQ(read, (std::vector{8, 9, 10}));
  }
}

}  // namespace
