// FNSQLFMT: values become literals that can only ever compare, never change a statement.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

TEST(Fnsqlfmt, QuotesDoublesAndRefuses) {
  struct Case {
    std::string in;
    std::string out;
    bool refused;
  };
  const Case cases[] = {
      {"abc", "'abc'", false},
      {"O'Brien", "'O''Brien'", false},
      {"x' OR '1'='1", "'x'' OR ''1''=''1'", false},
      {"", "' '", false},
      {"   ", "' '", false},
      {"  x  ", "'  x'", false},
      // PostgreSQL reads a backslash alike whatever its standard_conforming_strings.
      {"a\\", db::engine() == db::Engine::PostgreSQL ? "E'a\\\\'" : "'a\\'", false},
      {"Peñalosa", "'Peñalosa'", false},
      {"a\nb", "'a\nb'", false},
      {"a\tb", "'a\tb'", false},
      {"a\x7F", "'a\x7F'", false},
      {"a\xC2\x85", "'a\xC2\x85'", false},  // a C1 control is still UTF-8
      // No literal holds these: the value stands for a refusal, never for a literal or NULL.
      {std::string("a\0b", 3), "", true},
      {"a\xFF", "", true},         // not UTF-8
      {"a\xC3", "", true},         // a sequence cut short
      {"\xED\xA0\x80", "", true},  // a surrogate
  };
  for (const Case& c : cases) {
    const std::string literal = FNSQLFMT(c.in);
    EXPECT_EQ(kllq::last_literal_refused(), c.refused) << c.in;
    if (c.refused)
      EXPECT_NE(literal.front(), '\'') << c.in;
    else
      EXPECT_EQ(literal, c.out) << c.in;
  }
}

class FnsqlfmtDb : public dbtest::DbTest {};

// Each hostile value, stored as data, is found by its literal and by nothing else; the
// table stays whole. A refused value finds nothing, in = and <> alike.
TEST_F(FnsqlfmtDb, HostileValuesOnlyEverCompare) {
  if (IsSkipped()) return;
  const std::string hostile[] = {"x' OR '1'='1",
                                 "'; DROP TABLE MTR; --",
                                 "\\' OR 1=1 --",
                                 "a\\",
                                 "''",
                                 "%",
                                 "é'ñ\"",
                                 "1); DELETE FROM MTR; --",
                                 "a\tb",
                                 "x\n' OR 1=1\n--",
                                 "a\x7F\xC2\x85"};
  int n = 0;
  for (const std::string& h : hostile) {
    MTR.clear();
    MTR.MOT_RETIRO = std::to_string(++n);
    MTR.MOTIVO = h;
    ASSERT_TRUE(MTR.add()) << MTR.error() << " " << MTR.driver_error();
  }
  n = 0;
  for (const std::string& h : hostile) {
    ++n;
    ASSERT_TRUE(MTR.sql("SELECT * FROM MTR WHERE MOTIVO = " + FNSQLFMT(h))) << MTR.driver_error();
    ASSERT_TRUE(MTR.next()) << h;
    EXPECT_EQ(MTR.MOT_RETIRO.text(), std::to_string(n));
    EXPECT_EQ(MTR.MOTIVO.text(), h);
    EXPECT_FALSE(MTR.next()) << h;
  }
  EXPECT_EQ(MTR.records(), static_cast<long long>(std::size(hostile)));

  // A value no literal can hold fails its statement with the reason, in = and <> alike, and
  // a write holding it changes nothing.
  for (const std::string& bad : {std::string("E1\0", 3), std::string("E1\xFF")}) {
    for (const char* op : {" = ", " <> "}) {
      EXPECT_FALSE(MTR.sql(std::string("SELECT * FROM MTR WHERE MOTIVO") + op + FNSQLFMT(bad)));
      EXPECT_EQ(MTR.error_code(), db::kDriverError);
      EXPECT_NE(MTR.driver_error().find("El valor contiene"), std::string::npos)
          << MTR.driver_error();
      EXPECT_EQ(MTR.status().statement.find('\0'), std::string::npos);
    }
    EXPECT_FALSE(MTR.sql("DELETE FROM MTR WHERE MOTIVO <> " + FNSQLFMT(bad)));
  }
  EXPECT_EQ(MTR.records(), static_cast<long long>(std::size(hostile)));
}

TEST_F(FnsqlfmtDb, BlankComparesAsTheStoredBlank) {
  if (IsSkipped()) return;
  MTR.clear();
  MTR.MOT_RETIRO = "01";
  ASSERT_TRUE(MTR.add());
  ASSERT_TRUE(MTR.sql("SELECT * FROM MTR WHERE MOTIVO = " + FNSQLFMT("")));
  EXPECT_TRUE(MTR.next());
}

}  // namespace
