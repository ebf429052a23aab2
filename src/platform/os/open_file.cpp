#include "platform/os/open_file.h"

#include <chrono>
#include <mutex>

#include "platform/os/files.h"
#include "platform/os/run_command.h"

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
  const std::string arg = (!file.empty() && file[0] == '-') ? "./" + file : file;
  const int status = run_command({prog, arg}, kWait);
  return status == kCommandNotFound ? kOpenerNotFound : status;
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
