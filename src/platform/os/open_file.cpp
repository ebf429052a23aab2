#include "platform/os/open_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/files.h"

extern char** environ;

namespace os {
namespace {

std::mutex mu;
Opener custom;
std::string program = "xdg-open";

// The desktop opener normally hands the file to the program and returns at once; one that
// keeps running (it started the viewer in the foreground) must not hold the caller's thread.
constexpr auto kWait = std::chrono::seconds(5);

OpenResult result_of(int status) {
  switch (status) {
    case kOpenerOk:
      return OpenResult::Started;
    case kOpenerNoFile:
      return OpenResult::FileMissing;
    case kOpenerNoTool:
    case kOpenerNotFound:
      return OpenResult::OpenerMissing;
    default:
      return OpenResult::OpenerFailed;
  }
}

}  // namespace

void set_opener(Opener opener) {
  std::lock_guard lock(mu);
  custom = std::move(opener);
}

void set_opener_program(std::string p) {
  std::lock_guard lock(mu);
  program = std::move(p);
}

std::string opener_program() {
  std::lock_guard lock(mu);
  return program;
}

int run_opener(const std::string& prog, const std::string& file) {
  // A name starting with '-' would be read as an option.
  std::string arg = (!file.empty() && file[0] == '-') ? "./" + file : file;
  std::vector<char*> argv = {const_cast<char*>(prog.c_str()), const_cast<char*>(arg.c_str()),
                             nullptr};

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The viewer must not inherit database sockets and lock files.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
#endif
  pid_t pid = 0;
  int rc = prog.find('/') == std::string::npos
               ? posix_spawnp(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ)
               : posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return kOpenerNotFound;

  auto deadline = std::chrono::steady_clock::now() + kWait;
  int wstatus = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return kOpenerOk;  // reaped elsewhere: nothing more to know
    if (std::chrono::steady_clock::now() >= deadline) {
      std::thread([pid] {
        int ignored;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return kOpenerOk;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  return -1;
}

OpenOutcome open_file(const std::string& file) {
  OpenOutcome out;
  if (!exists(file)) {
    out.result = OpenResult::FileMissing;
    out.status = -1;
    out.message = open_message(out.result);
    return out;
  }
  Opener opener;
  std::string prog;
  {
    std::lock_guard lock(mu);
    opener = custom;
    prog = program;
  }
  out.status = opener ? opener(file) : run_opener(prog, file);
  out.result = result_of(out.status);
  out.message = open_message(out.result);
  return out;
}

std::string_view open_message(OpenResult result) {
  switch (result) {
    case OpenResult::Started:
      return {};
    case OpenResult::FileMissing:
      return "File not found";
    case OpenResult::OpenerMissing:
      return "No program to open files is installed";
    case OpenResult::OpenerFailed:
      return "No program associated with this file";
  }
  return {};
}

}  // namespace os
