// FNSQLFMT: values become literals that can only ever compare, never change a statement.
#include <gtest/gtest.h>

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
      {"a\\", "'a\\'", false},
      {"Peñalosa", "'Peñalosa'", false},
      {std::string("a\0b", 3), "NULL", true},
      {"a\nb", "NULL", true},
      {"a\tb", "NULL", true},
      {"a\x7F", "NULL", true},
      {"a\xC2\x85", "NULL", true},  // a C1 control in UTF-8
      {"a\xFF", "NULL", true},      // not UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FNSQLFMT(c.in), c.out) << c.in;
    EXPECT_EQ(kllq::last_literal_refused(), c.refused) << c.in;
  }
}

class FnsqlfmtDb : public dbtest::DbTest {};

// Each hostile value, stored as data, is found by its literal and by nothing else; the
// table stays whole. A refused value finds nothing, in = and <> alike.
TEST_F(FnsqlfmtDb, HostileValuesOnlyEverCompare) {
  if (IsSkipped()) return;
  const std::string hostile[] = {
      "x' OR '1'='1", "'; DROP TABLE MTR; --",  "\\' OR 1=1 --", "a\\", "''", "%",
      "é'ñ\"",        "1); DELETE FROM MTR; --"};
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

  for (const char* op : {" = ", " <> "}) {
    ASSERT_TRUE(MTR.sql(std::string("SELECT * FROM MTR WHERE MOTIVO") + op +
                        FNSQLFMT(std::string("x' OR 1=1\n--"))));
    EXPECT_FALSE(MTR.next()) << op;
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
