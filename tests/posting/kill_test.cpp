// A posting killed in the middle of a settlement: a child process runs a Global posting and
// is killed at a chosen step of the second settlement; the database then holds the first
// settlement posted whole and nothing of the second or the third.
#include <sys/wait.h>

#include <cstdlib>

#include "platform/db/connection.h"
#include "platform/rt/date.h"
#include "posting/posting_fixture.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "support/child_process.h"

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
  const std::string at = GetParam();
  const pid_t pid =
      dbtest::spawn_self("PostingKillChild.*",
                         {"KLLD_POSTING_KILL_URL=" + dbtest::test_url(),
                          "KLLD_POSTING_KILL_AT=" + at, "KLLD_POSTING_KILL_DIR=" + dir_.string()});
  ASSERT_GT(pid, 0);
  const int status = dbtest::wait_child(pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended " << status;

  const int first = company.first_settlement;
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000001'"), 4);
  // Its keys, and the balance its loan deduction took.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(first)), 5);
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
