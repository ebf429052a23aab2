// Pass-through statements with their values bound (TableAccess::sql(text, args)).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/date.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class BoundTest : public DbTest {};

// Values that would break a literal written into the text reach the row as they are, and
// find it again; a blank equals a stored blank and no date is NULL.
TEST_F(BoundTest, ValuesReachTheRowAsTheyAre) {
  const std::vector<std::string> texts = {"O'Brien", "", "a\\b", "x'OR'1'='1", "?", "ñandú  "};
  for (size_t k = 0; k < texts.size(); ++k) {
    ASSERT_TRUE(
        TQA.sql("INSERT INTO TQA (EMPLEADO, ESTADO, VALOR, NUM, F_RETIRO) "
                "VALUES (?, ?, ?, ?, ?)",
                {texts[k], "1", 2.5 * static_cast<double>(k), static_cast<int>(k),
                 db::Arg::date(k % 2 ? rt::date(3, 15, 2024) : 0)}))
        << TQA.driver_error();
    EXPECT_EQ(TQA.status().rows, 1);
  }
  EXPECT_EQ(TQA.records(), static_cast<long long>(texts.size()));
  for (size_t k = 0; k < texts.size(); ++k) {
    TQA.clear();
    ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE EMPLEADO = ? AND NUM = ?",
                        {texts[k], static_cast<int>(k)}))
        << TQA.driver_error();
    ASSERT_TRUE(TQA.next()) << "'" << texts[k] << "'";
    EXPECT_EQ(TQA.EMPLEADO.str(), texts[k].substr(0, texts[k].find_last_not_of(' ') + 1));
    EXPECT_EQ(TQA.VALOR, 2.5 * static_cast<double>(k));
    EXPECT_EQ(TQA.F_RETIRO, k % 2 ? rt::date(3, 15, 2024) : 0);
    EXPECT_FALSE(TQA.next());
  }
  // A blank compares equal to ' ', and a marker inside a literal is no marker.
  TQA.clear();
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE EMPLEADO = ? AND ESTADO <> '?'", {" "}));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.NUM, 1);
  // A field goes as it is stored: a date as a date, no date as NULL, which equals nothing.
  TQA.clear();
  TQA.F_RETIRO = rt::date(3, 15, 2024);
  ASSERT_TRUE(TQA.sql("SELECT COUNT(*) FROM TQA WHERE F_RETIRO = ?", {db::Arg(TQA.F_RETIRO)}));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.CNS, 3);
  TQA.clear();
  ASSERT_TRUE(TQA.sql("SELECT COUNT(*) FROM TQA WHERE F_RETIRO = ?", {db::Arg(TQA.F_RETIRO)}));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.CNS, 0);
}

// One statement is prepared per shape and session and run again with each call's values;
// every run counts as a statement sent. The text is translated as sql(text) translates it.
TEST_F(BoundTest, OneStatementPerShape) {
  for (int n = 1; n <= 3; ++n) add_tqa("E", 20240101, "", n, n);
  const uint64_t prepared = db::statements_prepared();
  const uint64_t sent = db::statements_sent();
  for (int n = 1; n <= 3; ++n) {
    TQA.clear();
    ASSERT_TRUE(TQA.sql("SELECT TOP 1 * FROM TQA WHERE NUM >= ? ORDER BY NUM", {n}))
        << TQA.driver_error();
    ASSERT_TRUE(TQA.next());
    EXPECT_EQ(TQA.NUM, n);
    EXPECT_FALSE(TQA.next());
    ASSERT_TRUE(TQA.sql("UPDATE TQA SET TQA.VALOR = ? WHERE NUM = ?", {10.0 * n, n}));
    EXPECT_EQ(TQA.status().rows, 1);
  }
  EXPECT_EQ(db::statements_prepared() - prepared, 2u);
  EXPECT_EQ(db::statements_sent() - sent, 6u);
  EXPECT_EQ(db::scalar_number("SELECT SUM(VALOR) FROM TQA"), 60);
  EXPECT_EQ(db::scalar("SELECT COUNT(*) FROM TQA WHERE NUM <> ?", {2}), "2");
  ASSERT_TRUE(TQA.sql("UPDATE TQA SET VALOR = ? WHERE NUM > ?", {0.0, 9}));
  EXPECT_EQ(TQA.status().rows, 0);
}

// A result stays readable while other statements run, the same shape included.
TEST_F(BoundTest, AResultOutlivesTheNextRun) {
  for (int n = 1; n <= 40; ++n) add_tqa(n % 2 ? "A" : "B", 20240101, "", 0, n);
  db::Table<TQARecord> outer, inner;
  const char* walk = "SELECT * FROM TQA WHERE EMPLEADO = ? ORDER BY NUM";
  ASSERT_TRUE(outer.sql(walk, {"A"}));
  int seen = 0, sum = 0;
  while (outer.next()) {
    ++seen;
    ASSERT_EQ(outer.EMPLEADO.str(), "A");
    ASSERT_TRUE(inner.sql(walk, {"B"}));
    int b = 0;
    while (inner.next()) ++b;
    EXPECT_EQ(b, 20);
    ASSERT_TRUE(inner.sql("UPDATE TQA SET VALOR = ? WHERE CNS = ?", {1.0, db::Arg(outer.CNS)}));
    sum += outer.NUM;
  }
  EXPECT_EQ(outer.error_code(), db::kNoRecord);
  EXPECT_EQ(seen, 20);
  EXPECT_EQ(sum, 400);
  EXPECT_EQ(db::scalar_number("SELECT SUM(VALOR) FROM TQA"), 20);
  // A result left half read lets go of its statement: the next run starts afresh.
  ASSERT_TRUE(outer.sql(walk, {"B"}));
  ASSERT_TRUE(outer.next());
  ASSERT_TRUE(inner.sql("INSERT INTO TQA (EMPLEADO, NUM) VALUES (?, ?)", {"C", 99}));
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE EMPLEADO = 'C'"), 1);
  ASSERT_TRUE(outer.sql(walk, {"B"}));
  int again = 0;
  while (outer.next()) ++again;
  EXPECT_EQ(again, 20);
}

// A failure sets the status as sql(text) does, with the values written into the statement;
// inside a transaction it undoes only itself, and a refused value is never sent.
TEST_F(BoundTest, FailuresTellTheStatementAndKeepTheTransaction) {
  {
    db::Transaction tx;
    add_tqa("A", 20240101, "", 0, 1);
    const char* insert = "INSERT INTO TQA (EMPLEADO, NUM) VALUES (?, ?)";
    EXPECT_FALSE(TQA.sql(insert, {"A", 1}));
    EXPECT_EQ(TQA.error_code(), db::kDuplicate);
    EXPECT_NE(TQA.status().statement.find("VALUES ('A', 1)"), std::string::npos)
        << TQA.status().statement;
    EXPECT_FALSE(TQA.sql("UPDATE TQA SET NO_SUCH = ? WHERE EMPLEADO = ?", {1, "O'B"}));
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_FALSE(TQA.driver_error().empty());
    EXPECT_NE(TQA.status().statement.find("NO_SUCH = 1 WHERE EMPLEADO = 'O''B'"), std::string::npos)
        << TQA.status().statement;
    // The shape that failed works once it can.
    EXPECT_TRUE(TQA.sql(insert, {"A", 2})) << TQA.driver_error();
    const uint64_t sent = db::statements_sent();
    EXPECT_FALSE(TQA.sql(insert, {std::string("x\0y", 3), 3}));
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_NE(TQA.driver_error().find("carácter nulo"), std::string::npos) << TQA.driver_error();
    EXPECT_EQ(db::statements_sent(), sent);
    EXPECT_FALSE(TQA.sql(insert, {db::Arg::refused("La fecha no se puede escribir"), 4}));
    EXPECT_EQ(TQA.driver_error(), "La fecha no se puede escribir");
    EXPECT_EQ(db::statements_sent(), sent);
    EXPECT_FALSE(TQA.sql(insert, {"A"}));
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_FALSE(TQA.sql("SELECT * FROM TQA WHERE NUM = ?; DELETE FROM TQA", {1}));
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_TRUE(tx.commit()) << tx.status().driver;
  }
  EXPECT_EQ(TQA.records(), 2);
}

// A bound read inside a transaction goes without a savepoint of its own; should the engine
// fail one, a PostgreSQL transaction is lost and its commit says so: nothing is reported
// as done that was not.
TEST_F(BoundTest, AReadSetsNoSavepointAndAFailedOneIsNoSuccess) {
  {
    db::Transaction tx;
    add_tqa("A", 20240101, "", 0, 1);
    const uint64_t before = db::savepoint_trips();
    ASSERT_TRUE(TQA.sql("SELECT * FROM TQA WHERE EMPLEADO = ?", {"A"})) << TQA.driver_error();
    EXPECT_TRUE(TQA.next());
    EXPECT_EQ(db::savepoint_trips(), before);
    EXPECT_FALSE(TQA.sql("SELECT * FROM TQA WHERE NO_SUCH = ?", {1}));
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_EQ(tx.commit(), !pg()) << tx.status().driver;
  }
  EXPECT_EQ(TQA.records(), pg() ? 0 : 1);
}

}  // namespace
