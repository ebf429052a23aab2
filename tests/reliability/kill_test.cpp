// A Global posting in a child process killed at random moments, twenty times, and then run
// to the end: every settlement ends posted once and whole.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "reliability/reliability_fixture.h"
#include "support/child_process.h"

namespace reliability {
namespace {

class Kill : public RunTest {};

TEST_F(Kill, RandomKillsThenARunToTheEnd) {
  if (IsSkipped()) return;
  build(800);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> after_ms(0, 150);
  int killed = 0;
  for (int i = 0; i < 20; ++i) {
    const pid_t pid = dbtest::spawn_self("ReliabilityChild.*", child_env());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(after_ms(random)));
    ::kill(pid, SIGKILL);
    const int status = dbtest::wait_child(pid);
    // A child the signal missed has run to the end, or found nothing left to post.
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      ASSERT_TRUE(WEXITSTATUS(status) == kCompleted ||
                  (WEXITSTATUS(status) == kRefused &&
                   number("SELECT COUNT(*) FROM LQE WHERE ESTADO <> '2'") == 0))
          << status;
    }
  }
  EXPECT_GT(killed, 0);
  if (number("SELECT COUNT(*) FROM LQE WHERE ESTADO <> '2'") > 0) {
    const pid_t last = dbtest::spawn_self("ReliabilityChild.*", child_env());
    ASSERT_GT(last, 0);
    const int status = dbtest::wait_child(last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCompleted) << status;
  }
  expect_posted_once_and_whole();
}

}  // namespace
}  // namespace reliability
