#pragma once
// Opening a file with the program the desktop associates with its type. The file name goes to
// the opener as one argument of its own, never through a shell, so no character of it can run
// a command.
//
// Tests (and the script display) replace the opener process-wide with set_opener(): the fake
// records the call and answers with an exit status instead of starting anything.
#include <functional>
#include <string>
#include <string_view>

namespace os {

enum class OpenResult {
  Started,        // the opener took the file
  FileMissing,    // no such file (nothing was started)
  OpenerMissing,  // the opener program (or a tool it needs) is not installed
  OpenerFailed,   // the opener ran and could not open the file (usually: no program for the type)
};

struct OpenOutcome {
  OpenResult result = OpenResult::Started;
  int status = 0;       // the opener's exit status (-1 when it was not run or died by a signal)
  std::string message;  // open_message(result); empty when Started
  bool ok() const { return result == OpenResult::Started; }
};

// The opener's exit status, as the desktop opener gives it.
inline constexpr int kOpenerOk = 0;
inline constexpr int kOpenerNoFile = 2;        // the file did not exist
inline constexpr int kOpenerNoTool = 3;        // a tool it needs is missing
inline constexpr int kOpenerActionFailed = 4;  // it could not open the file
inline constexpr int kOpenerNotFound = 127;    // the opener program itself could not be run

using Opener = std::function<int(const std::string& file)>;

// Replaces the opener for the whole process; an empty function restores the opener program.
void set_opener(Opener opener);
// The opener program (default "xdg-open", looked up on PATH unless it holds a '/').
void set_opener_program(std::string program);
std::string opener_program();

// Runs program with the file as its only argument and returns its exit status (0-255),
// kOpenerNotFound when it cannot be run, -1 when it died by a signal. An opener still running
// after a few seconds is left to run (and reaped later) and counts as started.
int run_opener(const std::string& program, const std::string& file);

// Opens the file with the current opener. A missing file is reported without asking the opener.
OpenOutcome open_file(const std::string& file);

// "File not found", "No program associated with this file" ...; empty for Started.
std::string_view open_message(OpenResult result);

}  // namespace os
