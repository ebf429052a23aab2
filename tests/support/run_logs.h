#pragma once
// The run logs of the long runs as the tests read them: a log file's lines, whether a line
// holds a text, and a desktop run on a thread of its own under a script, with the lines of
// the log it showed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "support/script_opener.h"

namespace testsupport {

inline std::vector<std::string> lines_of_file(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

inline bool has_line(const std::vector<std::string>& log, const std::string& part) {
  for (const std::string& l : log)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// fn on a thread of its own with the script as the display; the lines of the last run log
// it showed (none when it showed none).
inline std::vector<std::string> run_on_desktop(ui::ScriptDisplay& script,
                                               const std::function<void()>& fn) {
  ScriptOpener opener(script);
  {
    ui::ScopedDisplay on(script);
    const int t = proc::start(fn);
    EXPECT_TRUE(proc::join(t, std::chrono::seconds(60)));
  }
  const auto shown = script.texts_shown();
  return shown.empty() ? std::vector<std::string>{} : lines_of_file(shown.back().file);
}

}  // namespace testsupport
