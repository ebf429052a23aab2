/*
 * Runs the test binary again as a child process and collects the raw wait status it ends with.
 */
#include "support/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace dbtest {

pid_t spawn_self(const std::string& filter, const std::vector<std::string>& env) {
  // The environment array needs writable char pointers, so the strings are copied here and outlive
  // the spawn.
  std::vector<std::string> added = env;
  std::vector<char*> all;
  for (char** e = environ; *e; ++e) all.push_back(*e);
  for (std::string& e : added) all.push_back(e.data());
  all.push_back(nullptr);
  std::string self = "/proc/self/exe", flag = "--gtest_filter=" + filter;
  char* argv[] = {self.data(), flag.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, all.data()) != 0) return -1;
  return pid;
}

int wait_child(pid_t pid) {
  int status = 0;
  // A signal may interrupt the wait, which then starts again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

}  // namespace dbtest
