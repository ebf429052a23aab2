// Two Global postings started at once over one company, on two threads and in two
// processes: one runs and the other is refused (or finds nothing left when it comes after);
// never both over the same settlements.
#include <sys/wait.h>

#include <latch>
#include <thread>

#include "reliability/reliability_fixture.h"
#include "support/child_process.h"

namespace reliability {
namespace {

class TwoRuns : public RunTest {};

bool refused_for_turn(const run::Result& r) {
  return r.outcome == run::Outcome::Refused && !r.reasons.empty() &&
         r.reasons[0].rfind("No se puede iniciar KLLD:CONTABILIZALQE", 0) == 0;
}

TEST_F(TwoRuns, OnTwoThreads) {
  if (IsSkipped()) return;
  build(200);
  std::latch start(2);
  run::Result results[2];
  std::thread runs[2];
  for (int i = 0; i < 2; ++i)
    runs[i] = std::thread([&, i] {
      start.arrive_and_wait();
      results[i] = post_global(dir_);
      db::close_thread_session();
    });
  for (std::thread& t : runs) t.join();
  int completed = 0;
  for (const run::Result& r : results) {
    if (r.outcome == run::Outcome::Completed)
      ++completed;
    else
      EXPECT_TRUE(refused_for_turn(r)) << (r.reasons.empty() ? "" : r.reasons[0]);
  }
  EXPECT_GE(completed, 1);
  expect_posted_once_and_whole();
}

TEST_F(TwoRuns, InTwoProcesses) {
  if (IsSkipped()) return;
  build(200);
  const pid_t a = dbtest::spawn_self("ReliabilityChild.*", child_env());
  const pid_t b = dbtest::spawn_self("ReliabilityChild.*", child_env());
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int completed = 0;
  for (const pid_t pid : {a, b}) {
    const int status = dbtest::wait_child(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_TRUE(WEXITSTATUS(status) == kCompleted || WEXITSTATUS(status) == kRefused) << status;
    completed += WEXITSTATUS(status) == kCompleted;
  }
  EXPECT_GE(completed, 1);
  expect_posted_once_and_whole();
}

}  // namespace
}  // namespace reliability
