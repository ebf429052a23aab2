#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "suite/output_folder.h"
#include "suite/tables/run_log.h"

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

// Every thread's RRU starts on the process's run-log file (RRU.TXT in the output folder unless
// set), so a process on a thread of its own logs where the host shows and reads it.
TEST(RunLog, ThreadsStartOnTheProcessFile) {
  if (!std::getenv("KLLD_RUNLOG")) {
    EXPECT_EQ(suite::run_log_file(),
              (std::filesystem::path(suite::output_folder()) / "RRU.TXT").string());
  }
  const std::string file = testing::TempDir() + "klld_rru_process.log";
  suite::set_run_log_file(file);
  std::string seen;
  std::thread([&] { seen = RRU.name(); }).join();
  EXPECT_EQ(seen, file);
}

}  // namespace
