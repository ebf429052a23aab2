#pragma once
// The module on the desktop: what main() calls when klld runs without arguments.
//
//   int rc = app::run_desktop(argc, argv, [] { /* KLLD:INIT, menu tree, KLLD:KILL */ return 0; });
//   if (rc == app::kNoDisplay) { std::cerr << app::no_display_line() << "\n"; return 1; }
//   return rc;
#include <functional>
#include <string>

namespace app {

// run_desktop's answer when there is no graphic display: nothing was started.
inline constexpr int kNoDisplay = -1;

// Runs start on its own procedure thread with the windows on the desktop (the GUI on the
// calling thread, which must be the main thread), until every procedure thread has ended;
// returns start's result. kNoDisplay when there is no display to open windows on.
//
// The desktop is the host the menu tree talks to: when the tree hides itself (notification
// 2 with the thread it started) it is shown again (event 99999) once that thread has ended,
// at once when none runs, so that the program never goes on with nothing on the screen.
int run_desktop(int& argc, char** argv, std::function<int()> start);

// The one line that says there is no display and how to run without one.
std::string no_display_line();

}  // namespace app
