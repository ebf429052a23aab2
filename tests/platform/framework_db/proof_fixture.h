#pragma once
// The fixture of the proof: empty tables, a script display, and the browse run on a thread
// of its own as the menu tree would start it.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "procedures.h"
#include "support/db_fixture.h"

namespace proof {

class ProofTest : public dbtest::DbTest {
 protected:
  // Runs fn on a new procedure thread and waits for it.
  void on_thread(const std::function<void()>& fn) {
    const int t = proc::start(fn);
    ASSERT_NE(t, 0);
    ASSERT_TRUE(proc::join(t, std::chrono::seconds(60))) << script.report();
  }
  int run_browse(const Options& options = {}) {
    int response = -1;
    on_thread([&] { response = Browse(options); });
    return response;
  }

  ui::ScriptDisplay script;
  ui::ScopedDisplay on{script};
};

// Column `column` of every row of a list, as shown.
inline std::vector<std::string> column_of(const ui::Window& w, const std::string& list,
                                          int column = 1) {
  std::vector<std::string> out;
  const ui::Control& c = w[list];
  for (int r = 1; r <= c.row_count(); ++r) {
    std::string s = c.cell_text(r, column);
    const size_t b = s.find_first_not_of(' ');
    out.push_back(b == std::string::npos ? std::string() : s.substr(b));
  }
  return out;
}

}  // namespace proof
