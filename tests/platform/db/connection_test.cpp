/*
 * Checks how a database is opened from a setting, how its schema follows the record definitions,
 * and how table and column names are looked up in the catalogue. The connection tests work on one
 * shared connection, which refusal() gives up by trying other settings, so TearDown connects to
 * the test database again. The catalogue checks run without that fixture.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/ddl.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class ConnectionTest : public DbTest {
 protected:
  void TearDown() override {
    if (!IsSkipped()) db::connect(dbtest::test_url());
  }
  // The one-line message connect() gives for a setting.
  static std::string refusal(const std::string& url) {
    try {
      db::connect(url);
    } catch (const db::Error& e) {
      return e.what();
    }
    // Empty means that connect() accepted the setting, which the caller's check for a non-empty
    // message then reports.
    return "";
  }
};

TEST_F(ConnectionTest, BadSettingsGiveOneClearLine) {
  for (const std::string url :
       {"", "klld.db", "mysql://db=x", "sqlite3://", "sqlite3://db=/no/such/dir/klld.db",
        "postgresql://dbname=klld host=127.0.0.1 port=1 user=u password=secreto"}) {
    const std::string msg = refusal(url);
    EXPECT_FALSE(msg.empty()) << url;
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    // The last setting carries a password, which the message must not repeat.
    EXPECT_EQ(msg.find("secreto"), std::string::npos) << msg;
  }
  // Table calls without a database fail with a status, not an exception.
  EXPECT_FALSE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.error_code(), db::kDriverError);
}

TEST_F(ConnectionTest, SchemaIsCreatedOnceInRecordOrder) {
  EXPECT_TRUE(db::create_schema().empty());  // everything is there already
  const auto tables = db::existing_tables();
  EXPECT_NE(std::find(tables.begin(), tables.end(), "TQA"), tables.end());
  // Record order is column order: SELECT * names them in that order.
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA"));
  const auto sql = db::create_table_sql(TQARecord{}, db::engine());
  EXPECT_NE(sql[0].find("CNS"), std::string::npos);
  // Compares positions in the statement's text: a smaller one means the column is declared
  // earlier.
  EXPECT_LT(sql[0].find("EMPLEADO"), sql[0].find("F_RETIRO"));
  EXPECT_LT(sql[0].find("HORA"), sql[0].find("FCH_MDF"));
}

TEST(Catalogue, ColumnsAreChecked) {
  EXPECT_TRUE(db::is_column("TQA.ESTADO"));
  EXPECT_TRUE(db::is_column("tqa:estado"));
  EXPECT_TRUE(db::is_column("TQA", "F_RETIRO"));
  EXPECT_TRUE(db::is_column("TQA", "TQA.F_RETIRO"));
  // A prefix has to agree with the table asked for.
  EXPECT_FALSE(db::is_column("TQA", "TQK.CODIGO"));
  // The whole text must be a column name, so a valid start is not enough.
  EXPECT_FALSE(db::is_column("TQA.ESTADO; DROP TABLE TQA"));
  EXPECT_FALSE(db::is_column("NOPE.ESTADO"));
  EXPECT_FALSE(db::is_column("ESTADO"));
  // Fatal, since the next line dereferences a record made the same way.
  ASSERT_NE(db::make_record("tqk"), nullptr);
  EXPECT_EQ(db::make_record("tqk")->fields().size(), 3u);
}

}  // namespace
