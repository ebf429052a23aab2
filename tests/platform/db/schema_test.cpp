#include <string>

#include <gtest/gtest.h>

#include "platform/db/ddl.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

class SchemaTest : public dbtest::DbTest {
 protected:
  void TearDown() override {
    if (IsSkipped()) return;
    db::execute("DROP TABLE IF EXISTS TQK");
    set_version(db::schema_version());
    db::upgrade_schema();
  }
  static void set_version(int v) {
    ASSERT_EQ(db::execute("DELETE FROM ESQUEMA").code, db::kOk);
    ASSERT_EQ(db::execute("INSERT INTO ESQUEMA (VERSION) VALUES (" + std::to_string(v) + ")").code,
              db::kOk);
  }
  static std::string column(const char* name) {
    const TQKRecord r;
    return db::column_sql(r, *r.field(name), db::engine());
  }
  static void replace_tqk(const std::string& columns) {
    ASSERT_EQ(db::execute("DROP TABLE TQK").code, db::kOk);
    ASSERT_EQ(db::execute("CREATE TABLE TQK (" + columns + ")").code, db::kOk);
  }
  static double number(const std::string& sql) { return db::scalar_number(sql); }
};

// A table of the previous layout gains the columns added at the end of its record, with
// their defaults, and its indexes; its rows stay.
TEST_F(SchemaTest, OlderTableGainsColumnsDefaultsAndIndexes) {
  replace_tqk(column("CODIGO"));
  ASSERT_EQ(db::execute("INSERT INTO TQK (CODIGO) VALUES ('A1')").code, db::kOk);
  set_version(0);

  const db::SchemaChange change = db::upgrade_schema();
  EXPECT_EQ(change.from, 0);
  EXPECT_EQ(change.to, db::schema_version());
  EXPECT_TRUE(change.tables.empty());
  EXPECT_EQ(change.columns, (std::vector<std::string>{"TQK.NOMBRE", "TQK.ORDEN"}));
  EXPECT_EQ(change.indexes, 1);
  EXPECT_EQ(number("SELECT VERSION FROM ESQUEMA"), db::schema_version());

  TQK.clear();
  TQK.CODIGO = "A1";
  ASSERT_TRUE(TQK.get(TQK.TQKLLAVE));
  EXPECT_EQ(TQK.NOMBRE.text(), "");
  EXPECT_EQ(TQK.ORDEN.value(), 0);
  TQK.NOMBRE = "nuevo";
  TQK.ORDEN = 3;
  EXPECT_TRUE(TQK.put());
  TQK.clear();
  TQK.CODIGO = "A1";  // the unique index holds now
  EXPECT_FALSE(TQK.add());
  EXPECT_EQ(TQK.error_code(), db::kDuplicate);

  // Up to date: nothing to do the second time.
  const db::SchemaChange again = db::upgrade_schema();
  EXPECT_TRUE(again.tables.empty() && again.columns.empty() && again.indexes == 0);
}

// What cannot be mended by adding is refused and the database stays as it was.
TEST_F(SchemaTest, RefusesNewerDatabasesAndColumnsOutOfOrder) {
  struct Case {
    const char* what;
    std::string columns;  // the TQK table the database holds
    int version_offset;   // the database's version against the program's
    const char* message;
  };
  const Case cases[] = {
      {"newer", column("CODIGO"), 1, "versión"},
      {"out of order", column("NOMBRE") + ", " + column("CODIGO"), 0, "TQK"},
  };
  for (const Case& c : cases) {
    replace_tqk(c.columns);
    set_version(db::schema_version() + c.version_offset);
    try {
      db::upgrade_schema();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const db::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(db::execute("SELECT ORDEN FROM TQK").code == db::kOk, false) << c.what;
    EXPECT_EQ(number("SELECT VERSION FROM ESQUEMA"), db::schema_version() + c.version_offset);
  }
}

}  // namespace
