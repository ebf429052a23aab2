/*
 * Checks that run::Lock lets one run at a time hold a named lock, across threads and processes. A
 * held lock is a row in BLQP: it goes when the outermost holder ends, and a row left by a dead
 * process does not block the next run. The second process is this same binary, started with a test
 * filter and environment variables. Parent and child meet through two files: the child writes
 * "held" after trying the lock, and the parent writes "release" to let it finish.
 */
#include "platform/run/run_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

long long rows() {
  return static_cast<long long>(db::scalar_number("SELECT COUNT(*) FROM BLQP"));
}

class RunLock : public dbtest::DbTest {};

TEST_F(RunLock, ASecondRunOnAnotherThreadIsRefused) {
  {
    run::Lock first("LIQ:CIA01", "KLQD015", "ADMIN");
    ASSERT_TRUE(first) << first.refusal();
    {
      run::Lock again("LIQ:CIA01", "KLLD:CONTABILIZALQE", "ADMIN");
      EXPECT_TRUE(again) << "the holder's own thread takes it again";
    }
    EXPECT_EQ(rows(), 1) << "the inner holder leaves the row to the outer one";
    std::string refusal;
    bool other_company = false;
    std::thread([&] {
      run::Lock second("LIQ:CIA01", "OLQDEF", "OTRO");
      EXPECT_FALSE(second);
      refusal = second.refusal();
      // The temporary lock is released at the end of this statement and only its answer is kept,
      // so no CIA02 row remains for the later count.
      other_company = static_cast<bool>(run::Lock("LIQ:CIA02", "OLQDEF", "OTRO"));
    }).join();
    // The thread was joined at once, so the captured variables are complete before they are read
    // here.
    EXPECT_NE(refusal.find("Ya está en curso KLQD015 (usuario ADMIN"), std::string::npos)
        << refusal;
    EXPECT_TRUE(other_company);
  }
  EXPECT_EQ(rows(), 0);
  std::thread([] { EXPECT_TRUE(run::Lock("LIQ:CIA01", "OLQDEF", "OTRO")); }).join();
}

TEST_F(RunLock, NotInsideATransaction) {
  db::Transaction tx;
  run::Lock lock("LIQ:CIA01", "OLQDEF", "ADMIN");
  // Nobody else holds the lock; the open transaction alone is the reason for the refusal.
  EXPECT_FALSE(lock);
  EXPECT_NE(lock.refusal().find("dentro de una transacción"), std::string::npos);
}

// The other klld process: this binary again, told by the environment what to do.
TEST(RunLockChild, HoldsTheLockForItsParent) {
  const char* url = std::getenv("KLLD_LOCK_URL");
  if (!url) GTEST_SKIP() << "only as the child of RunLock.ASecondProcessIsRefused";
  const std::string dir = std::getenv("KLLD_LOCK_DIR");
  db::connect(url);
  run::Lock lock("LIQ:CIA01", "KLLD:DEVDEF", "HIJO");
  // Written whether or not the lock was obtained, so the parent never waits in vain and a failed
  // check shows the refusal text.
  std::ofstream(dir + "/held") << (lock ? "si" : lock.refusal());
  // _Exit runs no destructors, so the lock's row stays behind as after a crash. The temporary
  // stream above is already closed, so "held" is complete.
  if (std::string(std::getenv("KLLD_LOCK_MODE")) == "crash") std::_Exit(0);
  // At most 1000 waits of 10 ms, so a child whose parent died ends after about 10 seconds.
  for (int i = 0; i < 1000 && !fs::exists(dir + "/release"); ++i) std::this_thread::sleep_for(10ms);
}

pid_t spawn_child(const std::string& dir, const char* mode) {
  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("KLLD_LOCK_URL=" + dbtest::test_url());
  env.push_back("KLLD_LOCK_DIR=" + dir);
  env.push_back(std::string("KLLD_LOCK_MODE=") + mode);
  std::vector<char*> envp;
  // The pointers are taken once env has stopped growing; a later push_back could move the strings
  // and leave them dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=RunLockChild.*";
  char* argv[] = {const_cast<char*>(exe.c_str()), filter.data(), nullptr};
  // The child's own test report is not this one's.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  EXPECT_EQ(::posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&quiet);
  return pid;
}

bool wait_for(const std::string& file) {
  for (int i = 0; i < 1000; ++i) {
    // A file exists before its text is written, so an empty one does not count yet.
    if (fs::exists(file) && fs::file_size(file) > 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int reap(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 stands for a child that did not exit normally and cannot be confused with an exit status,
  // which is 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RunLock, ASecondProcessIsRefusedAndAGoneOneRecovered) {
  const fs::path dir = fs::temp_directory_path() / ("klld-lock-" + std::to_string(::getpid()));
  // A directory left under a reused process id could hold an old "held" or "release" file.
  fs::remove_all(dir);
  fs::create_directories(dir);

  const pid_t holder = spawn_child(dir.string(), "hold");
  ASSERT_TRUE(wait_for((dir / "held").string()));
  EXPECT_EQ(read_all(dir / "held"), "si");
  {
    run::Lock mine("LIQ:CIA01", "KLQD015", "PADRE");
    EXPECT_FALSE(mine);
    EXPECT_NE(mine.refusal().find("Ya está en curso KLLD:DEVDEF (usuario HIJO"), std::string::npos)
        << mine.refusal();
  }
  std::ofstream(dir / "release") << "1";
  // The child is waited for before the rows are counted, because its row goes only as it ends.
  EXPECT_EQ(reap(holder), 0);
  EXPECT_EQ(rows(), 0) << "the child released its row at its end";

  // Otherwise wait_for() would return at once on the first child's file.
  fs::remove(dir / "held");
  const pid_t crashed = spawn_child(dir.string(), "crash");
  ASSERT_TRUE(wait_for((dir / "held").string()));
  // Until it is waited for, a dead child keeps its process id; reaping it first makes it truly
  // gone when the lock is tried.
  EXPECT_EQ(reap(crashed), 0);
  EXPECT_EQ(rows(), 1) << "a process that died left its row";
  {
    run::Lock mine("LIQ:CIA01", "KLQD015", "PADRE");
    EXPECT_TRUE(mine) << mine.refusal();
  }
  EXPECT_EQ(rows(), 0);
  fs::remove_all(dir);
}

}  // namespace
