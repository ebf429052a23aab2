/*
 * Checks text files used as record tables, one line per record, with a single-field log record and
 * a record of three fixed-position fields. The fixture gives the tests a temporary path and clears
 * it before and after. Both tests write and read through the table object, calling set() to go
 * back to the first line before a walk. Sizes and raw lines are also checked, so the bytes on disk
 * matter as well as the values read back.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/file_table.h"
#include "support/db_fixture.h"

KLLD_RECORD_BEGIN(TLOG)
KLLD_CSTRING(RECORD, 1501)
KLLD_RECORD_END(TLOG)

KLLD_RECORD_BEGIN(TFIX)
KLLD_STRING(CODIGO, 4)
KLLD_STRING(NOMBRE, 6)
KLLD_CSTRING(RESTO, 12)
KLLD_RECORD_END(TFIX)

namespace {

// Files do not depend on the engine: the tests run in the SQLite process only.
class FileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (dbtest::pg_engine()) GTEST_SKIP() << "no depende del motor";
    path_ = (std::filesystem::temp_directory_path() /
             ("klld-rru-" + std::to_string(::getpid()) + ".txt"))
                .string();
    // Process ids get reused, and a leftover file would make the first open() of RunLogCycle
    // succeed.
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_;
};

TEST_F(FileTableTest, RunLogCycle) {
  db::FileTable<TLOGRecord> rru;
  rru.name(path_);
  EXPECT_FALSE(rru.open());
  EXPECT_EQ(rru.error_code(), db::kFileNotFound);
  EXPECT_EQ(rru.size(), -1);
  rru.RECORD = "x";
  EXPECT_FALSE(rru.add());
  EXPECT_EQ(rru.error_code(), db::kNotOpen);

  ASSERT_TRUE(rru.create());
  ASSERT_TRUE(rru.open());
  EXPECT_EQ(rru.size(), 0);
  rru.RECORD = "Liquidación  ";
  ASSERT_TRUE(rru.add());
  rru.RECORD = std::string(2000, 'a');  // cut to 1,500 characters
  ASSERT_TRUE(rru.add());
  EXPECT_EQ(rru.records(), 2);
  // Size is in bytes: trailing blanks are dropped and ó takes two, so 13 with the newline, plus
  // 1500 + 1, gives 1514.
  EXPECT_EQ(rru.size(), static_cast<long long>(std::string("Liquidación\n").size() + 1501));

  rru.set();
  ASSERT_TRUE(rru.next());
  EXPECT_EQ(rru.RECORD, "Liquidación");
  ASSERT_TRUE(rru.next());
  EXPECT_EQ(rru.RECORD.str().size(), 1500u);
  EXPECT_FALSE(rru.next());
  EXPECT_EQ(rru.error_code(), db::kNoRecord);

  // Emptying it as the runs do: close, remove, create, open.
  rru.close();
  ASSERT_TRUE(rru.remove());
  EXPECT_FALSE(rru.remove());
  EXPECT_EQ(rru.error_code(), db::kFileNotFound);
  ASSERT_TRUE(rru.create());
  ASSERT_TRUE(rru.open());
  EXPECT_EQ(rru.records(), 0);
  EXPECT_EQ(rru.size(), 0);
}

TEST_F(FileTableTest, FixedPositionFields) {
  {
    std::ofstream out(path_);
    // Widths count characters, not bytes: "Núñez " fills the six of NOMBRE. The second line ends
    // after CODIGO, which leaves NOMBRE empty.
    out << "AB  Núñez resto final\r\nXYZW\n";
  }
  db::FileTable<TFIXRecord> f;
  f.name(path_);
  ASSERT_TRUE(f.open());
  f.set();
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.CODIGO, "AB");
  EXPECT_EQ(f.NOMBRE, "Núñez");
  EXPECT_EQ(f.RESTO, "resto final");
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.CODIGO, "XYZW");
  EXPECT_TRUE(f.NOMBRE.empty());

  f.CODIGO = "Q";
  f.NOMBRE = "ñ";
  f.RESTO = "fin  ";
  // Added after a walk has read both lines, the record still goes to the end of the file.
  ASSERT_TRUE(f.add());
  f.set();
  std::string last;
  while (f.next()) last = f.CODIGO.text() + "|" + f.NOMBRE.text() + "|" + f.RESTO.text();
  EXPECT_EQ(last, "Q|ñ|fin");
  std::ifstream in(path_);
  std::string line, last_line;
  while (std::getline(in, line)) last_line = line;
  // CODIGO is padded to 4 and NOMBRE to 6 characters, while the last field loses its trailing
  // blanks.
  EXPECT_EQ(last_line, "Q   ñ     fin");
}

}  // namespace
