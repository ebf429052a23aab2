// A posting killed in the middle of a settlement: a child process runs a Global posting and
// is killed at a chosen step of the second settlement; the database then holds the first
// settlement posted whole and nothing of the second or the third.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/db/connection.h"
#include "platform/rt/date.h"
#include "posting/posting_fixture.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

extern char** environ;

namespace postingtest {
namespace {

// The child: only when the parent started it.
TEST(PostingKillChild, PostsUntilKilled) {
  const char* url = std::getenv("KLLD_POSTING_KILL_URL");
  const char* at = std::getenv("KLLD_POSTING_KILL_AT");
  const char* dir = std::getenv("KLLD_POSTING_KILL_DIR");
  if (!url || !at || !dir) GTEST_SKIP() << "started by PostingKill only";
  db::connect(url);
  fixture::set_run_globals({}, "Global");
  shared::set_output_folder(dir);
  RecordingOutput out;
  RecordingSteps steps;
  steps.kill_at = at;
  steps.fail_employee = fixture::employee(2);
  posting::run_posting(out, nullptr, steps);
  std::_Exit(3);  // not killed: the parent sees the wrong end
}

class PostingKill : public PostingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PostingKill, LeavesEachSettlementPostedWholeOrNotAtAll) {
  const std::string url = dbtest::test_url();
  const std::string at = GetParam();
  std::vector<std::string> env_text = {"KLLD_POSTING_KILL_URL=" + url, "KLLD_POSTING_KILL_AT=" + at,
                                       "KLLD_POSTING_KILL_DIR=" + dir_.string()};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=PostingKillChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended " << status;

  const int first = company.first_settlement;
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000001'"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(first)), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE DOCUMENTO <> ' '"), 1);
  EXPECT_EQ(state(first + 1), "");
  EXPECT_EQ(state(first + 2), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO <> 'E000001'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE <> " + std::to_string(first)), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE SALDO <> 0 AND EMPLEADO <> 'E000001'"), 0);
}

INSTANTIATE_TEST_SUITE_P(S, PostingKill,
                         ::testing::Values("accounting", "voucher", "retire_employee"));

}  // namespace
}  // namespace postingtest
