#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <soci/soci.h>

#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class TransactionTest : public DbTest {};

TEST_F(TransactionTest, RolledBackUnlessCommitted) {
  {
    db::Transaction tx;
    add_tqa("A", 20240101);
    EXPECT_TRUE(db::in_transaction());
  }
  EXPECT_FALSE(db::in_transaction());
  EXPECT_EQ(TQA.records(), 0);
  {
    db::Transaction tx;
    add_tqa("A", 20240101);
    EXPECT_TRUE(tx.commit());
  }
  EXPECT_EQ(TQA.records(), 1);
  // A commit after a rollback reports no success.
  {
    db::Transaction tx;
    add_tqa("B", 20240101);
    tx.rollback();
    EXPECT_FALSE(tx.commit());
  }
  EXPECT_EQ(TQA.records(), 1);
}

TEST_F(TransactionTest, InnerScopesJoinTheOuterOne) {
  {
    db::Transaction outer;
    add_tqa("A", 20240101);
    {
      db::Transaction inner;
      EXPECT_FALSE(inner.outermost());
      add_tqa("B", 20240101);
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(TQA.records(), 2);  // visible inside, not yet committed
    EXPECT_TRUE(outer.commit());
  }
  EXPECT_EQ(TQA.records(), 2);

  // An inner scope that gives up takes the whole transaction with it.
  {
    db::Transaction outer;
    add_tqa("C", 20240101);
    {
      db::Transaction inner;
      inner.rollback();
      EXPECT_FALSE(inner.commit());
    }
    EXPECT_FALSE(outer.commit());
    EXPECT_NE(outer.status().code, db::kOk);
  }
  EXPECT_EQ(TQA.records(), 2);
}

// A failed statement inside a transaction fails alone: what came before and after stays
// (PostgreSQL would otherwise abort the whole transaction).
TEST_F(TransactionTest, FailedStatementsDoNotEndTheTransaction) {
  {
    db::Transaction tx;
    add_tqa("A", 20240101, "", 0, 1);
    TQA.clear();
    TQA.EMPLEADO = "A";
    TQA.NUM = 1;
    EXPECT_FALSE(TQA.add());
    EXPECT_EQ(TQA.error_code(), db::kDuplicate);
    EXPECT_FALSE(TQA.sql("UPDATE TQA SET NO_SUCH = 1"));
    add_tqa("B", 20240101, "", 0, 1);
    TQA.NUM = 2;
    add_tqa("A", 20240101, "", 0, 2);
    TQA.NUM = 1;
    EXPECT_FALSE(TQA.put());  // A/1 exists
    EXPECT_EQ(TQA.error_code(), db::kDuplicate);
    EXPECT_TRUE(tx.commit()) << tx.status().driver;
  }
  EXPECT_EQ(TQA.records(), 3);
}

// A change that cannot collide with another row (a put that keeps the unique keys, a
// delete) goes without a savepoint of its own; one that moves a unique key keeps it, also
// after an earlier put moved the row, so that its collision still fails alone.
TEST_F(TransactionTest, OnlyChangesThatMayCollideSetASavepoint) {
  {
    db::Transaction tx;
    add_tqa("A", 20240101, "", 0, 1);
    add_tqa("B", 20240101, "", 0, 2);
    const uint64_t before = db::savepoint_trips();
    TQA.VALOR = 5;
    EXPECT_TRUE(TQA.put());
    EXPECT_EQ(db::savepoint_trips(), before);
    TQA.NUM = 3;
    EXPECT_TRUE(TQA.put());
    db::Table<TQARecord> other;
    other.EMPLEADO = "B";
    other.NUM = 2;
    ASSERT_TRUE(other.add());
    TQA.NUM = 2;  // B/2 is the other row's now
    EXPECT_FALSE(TQA.put());
    EXPECT_EQ(TQA.error_code(), db::kDuplicate);
    TQA.NUM = 3;
    EXPECT_TRUE(TQA.del());
    // On PostgreSQL: the move, the collision and its rollback.
    EXPECT_EQ(db::savepoint_trips() - before, pg() ? 3u : 0u);
    EXPECT_TRUE(tx.commit()) << tx.status().driver;
  }
  EXPECT_EQ(TQA.records(), 2);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE EMPLEADO = 'B' AND NUM = 2"), 1);
}

// The automatic checkpoint is off: the log a transaction filled must still be copied into
// the database file once it commits, or it grows without bound.
TEST_F(TransactionTest, TheLogReachesTheDatabaseFileAfterTheCommit) {
  if (pg()) GTEST_SKIP() << "solo SQLite";
  const std::string& url = dbtest::test_url();
  const size_t at = url.find("db=") + 3;
  const std::string file = url.substr(at, url.find(' ', at) - at);
  const auto size_before = std::filesystem::file_size(file);
  soci::session& sql = db::native_session();
  {
    db::Transaction tx;
    sql << "CREATE TABLE TLOG (B BLOB)";
    sql << "INSERT INTO TLOG VALUES (zeroblob(48000000))";  // about 12,000 pages
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_GT(std::filesystem::file_size(file), size_before + 40000000);
  sql << "DROP TABLE TLOG";
}

}  // namespace
