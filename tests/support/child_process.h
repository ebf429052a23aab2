#pragma once
// A test that needs another process runs this same test binary again, filtered to a child
// test that does the work when it finds its environment (and skips itself otherwise).
#include <sys/types.h>

#include <string>
#include <vector>

namespace dbtest {

// Starts this binary with --gtest_filter=filter and the variables of env ("NAME=value")
// added to the environment; the child's pid, or -1 when it could not be started.
pid_t spawn_self(const std::string& filter, const std::vector<std::string>& env);

// Waits for the child; its wait status (see waitpid).
int wait_child(pid_t pid);

}  // namespace dbtest
