/*
 * Starts a program with posix_spawn and polls for its end up to a time limit. The arguments become
 * a null-ended argv, the file actions set up the child's descriptors, and the wait status is then
 * turned into one int. A child that outlives the limit is handed to a detached thread that reaps
 * it.
 */
#include "platform/os/run_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace os {

int run_command(const std::vector<std::string>& args, std::chrono::milliseconds wait) {
  if (args.empty()) return -1;
  if (args[0].empty()) return kCommandNotFound;
  std::vector<char*> argv;
  // These pointers borrow from args, which outlives the spawn call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string& prog = args[0];

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The program must not inherit database sockets and lock files.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
#endif
  pid_t pid = 0;
  int rc = prog.find('/') == std::string::npos
               ? posix_spawnp(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ)
               : posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return kCommandNotFound;

  const auto deadline = std::chrono::steady_clock::now() + wait;
  int wstatus = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return 0;  // reaped elsewhere: nothing more to know
    // Tested after waitpid, so even a zero wait looks once for an ended child.
    if (std::chrono::steady_clock::now() >= deadline) {
      // Without a later waitpid the ended child would stay a zombie until this process exits.
      std::thread([pid] {
        int ignored;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  return -1;
}

}  // namespace os
