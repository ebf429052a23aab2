// A Global posting in a child process killed at random moments, twenty times, and then run
// to the end: every settlement ends posted once and whole. The same with the posting started
// by the authorisation, whose record of each settlement commits with its posting.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "reliability/reliability_fixture.h"
#include "support/child_process.h"

namespace reliability {
namespace {

class Kill : public RunTest {
 protected:
  // The child of filter killed twenty times at random, after_each checked after each end;
  // then a run to the end when anything is left to post.
  void kill_at_random(const std::string& filter, const std::function<void()>& after_each) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> after_ms(0, 150);
    int killed = 0;
    for (int i = 0; i < 20; ++i) {
      const pid_t pid = dbtest::spawn_self(filter, child_env());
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
      after_each();
    }
    EXPECT_GT(killed, 0);
    if (number("SELECT COUNT(*) FROM LQE WHERE ESTADO <> '2'") > 0) {
      const pid_t last = dbtest::spawn_self(filter, child_env());
      ASSERT_GT(last, 0);
      const int status = dbtest::wait_child(last);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCompleted) << status;
    }
    after_each();
  }
};

TEST_F(Kill, RandomKillsThenARunToTheEnd) {
  if (IsSkipped()) return;
  build(800);
  ASSERT_NO_FATAL_FAILURE(kill_at_random("ReliabilityChild.*", [] {}));
  expect_posted_once_and_whole();
}

// Every posted settlement has its authorisation record, one, whenever the run was killed;
// a pending one has none.
TEST_F(Kill, RandomKillsOfTheAuthorisationsPostingThenARunToTheEnd) {
  if (IsSkipped()) return;
  build(800);
  authorisation_posts();
  ASSERT_NO_FATAL_FAILURE(kill_at_random("ReliabilityAuthorisationChild.*", [this] {
    const double posted = number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'");
    EXPECT_EQ(number("SELECT COUNT(*) FROM MLQE"), posted);
    EXPECT_EQ(number("SELECT COUNT(DISTINCT CNSTABLA) FROM MLQE"), posted);
    EXPECT_EQ(number("SELECT COUNT(*) FROM MLQE WHERE CNSTABLA IN (SELECT CNS FROM LQE "
                     "WHERE ESTADO = '2')"),
              posted);
  }));
  expect_posted_once_and_whole();
}

}  // namespace
}  // namespace reliability
