#include <gtest/gtest.h>

#include <string>

#include "platform/suite/tables/run_log.h"

namespace {

// A log line keeps up to 1,500 characters; the file grows by whole lines.
TEST(RunLog, LinesOfUpTo1500Characters) {
  RRU.name(testing::TempDir() + "klld_rru_test.log");
  ASSERT_TRUE(RRU.create());
  ASSERT_TRUE(RRU.open());
  RRU.RECORD = "        El Usuario ADMIN De la Empresa CIA01";
  ASSERT_TRUE(RRU.add());
  RRU.RECORD = std::string(1600, 'x');
  ASSERT_TRUE(RRU.add());
  EXPECT_EQ(RRU.records(), 2);
  RRU.set();
  ASSERT_TRUE(RRU.next());
  EXPECT_EQ(RRU.RECORD.text(), "        El Usuario ADMIN De la Empresa CIA01");
  ASSERT_TRUE(RRU.next());
  EXPECT_EQ(RRU.RECORD.text().size(), 1500u);
  RRU.close();
  EXPECT_TRUE(RRU.remove());
}

}  // namespace
