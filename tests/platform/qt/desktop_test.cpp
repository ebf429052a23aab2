// The desktop's loop: the GUI on the main thread until every procedure thread has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/desktop_loop.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;

namespace {

// Stands in for main's arguments. QApplication keeps referring to argc and argv, so this must
// outlive the desktop run. The text is a writable array, with 7 letters and the ending zero
// filling its 8 bytes. argv points into the same object, so a copy would still point at the
// original.
struct Args {
  int argc = 1;
  char name[8] = "test_qt";
  char* argv[2] = {name, nullptr};
};

}  // namespace

TEST(Desktop, RunsUntilEveryProcedureThreadHasEnded) {
  std::atomic<bool> later_done{false};
  std::atomic<bool> shown{false};
  std::vector<proc::Message> to_main;
  // The window of the first procedure is seen on the screen while the loop runs.
  QTimer look;
  look.setInterval(5);
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "KLLDINIT" && w->isVisible()) shown = true;
  });
  look.start();
  Args a;
  int rc = ui::run_qt_desktop(
      a.argc, a.argv,
      [&] {
        ui::Window w("KLLDINIT", "Inicio");
        w.set_timer(5);
        w.open();
        int ticks = 0;
        // Staying open for four timer events gives the look timer above time to see the window.
        while (auto ev = w.accept())
          if (ev->kind == ui::EventKind::Timer && ++ticks == 4) w.close();
        // A procedure that outlives the first one keeps the desktop going.
        proc::start([&] {
          proc::notify(1, 5, 6);
          std::this_thread::sleep_for(200ms);
          later_done = true;
        });
        return 7;
      },
      [&](proc::Message m) { to_main.push_back(std::move(m)); });
  // The first procedure returned 7 while its second thread was still asleep; the desktop kept that
  // result until the thread ended.
  EXPECT_EQ(rc, 7);
  EXPECT_TRUE(later_done);
  EXPECT_TRUE(shown);
  // A notification to thread 1 is handed to the callback given to the desktop.
  ASSERT_EQ(to_main.size(), 1u);
  EXPECT_EQ(to_main[0].code, 5);
  EXPECT_EQ(to_main[0].param, 6);
}

// The exception stays inside the desktop, which answers 1 as its result.
TEST(Desktop, AProcedureEndedByAnErrorEndsTheDesktopWithAFailure) {
  Args a;
  int rc =
      ui::run_qt_desktop(a.argc, a.argv, []() -> int { throw std::runtime_error("sin datos"); });
  EXPECT_EQ(rc, 1);
}

TEST(Desktop, ADisplayIsNamedByTheEnvironment) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) {
    // Only variables that were set are saved, so restoring does not turn an unset one into an
    // empty one.
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    unsetenv(n);
  }
  EXPECT_FALSE(ui::has_graphic_display());
  for (const char* n : names) {
    setenv(n, "x", 1);
    EXPECT_TRUE(ui::has_graphic_display()) << n;
    unsetenv(n);
  }
  // A variable that is set but empty does not count as a display.
  setenv("DISPLAY", "", 1);
  EXPECT_FALSE(ui::has_graphic_display());
  unsetenv("DISPLAY");
  for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}
