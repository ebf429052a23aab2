/*
 * Keeps the GUI on the calling thread and runs the program's code on a procedure thread, until no
 * procedure thread is left. The display is installed before the first procedure starts, so that
 * its windows have somewhere to open, and is taken out after the loop. The result comes back
 * through a shared atomic, read once the threads have been joined.
 */
#include "platform/qt/desktop_loop.h"

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/proc/thread.h"
#include "platform/qt/qt_display.h"
#include "platform/ui/event.h"
#include "platform/ui/message.h"

namespace ui {
namespace {

bool set(const char* name) {
  // A variable that is set but empty counts as not set.
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool has_graphic_display() {
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int run_qt_desktop(int& argc, char** argv, std::function<int()> start,
                   std::function<void(proc::Message)> on_message) {
  using namespace std::chrono_literals;
  (void)proc::thread_number();  // the GUI's thread is thread 1
  std::unique_ptr<QApplication> own;
  if (!qApp) own = std::make_unique<QApplication>(argc, argv);
  // A procedure may close one window before it opens the next, so having none open must not end
  // the loop.
  QApplication::setQuitOnLastWindowClosed(false);

  auto* display = new QtDisplay;
  set_display(display);
  proc::on_message([on_message] {
    QMetaObject::invokeMethod(
        qApp,
        [on_message] {
          while (auto m = proc::receive())
            if (on_message) on_message(std::move(*m));
        },
        Qt::QueuedConnection);
  });

  // Shared with the procedure's thread, which may outlive this function when the joins below give
  // up.
  auto code = std::make_shared<std::atomic<int>>(0);
  int first = proc::start([start = std::move(start), code] {
    try {
      code->store(start());
    } catch (const Stopped& s) {
      code->store(s.choice() == StopChoice::EndProgram ? 0 : 1);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "klld: %s\n", e.what());
      code->store(1);
    }
  });

  bool ended = true;
  if (first != 0) {
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [] {
      if (proc::running_threads().empty()) QCoreApplication::quit();
    });
    poll.start();
    QApplication::exec();
    poll.stop();
    // Left while procedures still run (the session ended): their windows are asked to close.
    ended = proc::join_all(0ms);
    if (!ended) {
      display->shut_down();
      // Asked again in each round, as closing one window may leave another of the same thread
      // open.
      for (int round = 0; round < 50 && !ended; ++round) {
        for (int t : proc::running_threads())
          proc::post(t, static_cast<int>(EventKind::CloseWindow));
        ended = proc::join_all(200ms);
      }
    }
  } else {
    std::fprintf(stderr, "klld: no se pudo iniciar el hilo del procedimiento\n");
    code->store(1);
  }
  proc::on_message({});
  set_display(nullptr);
  // Windows that are still open keep their display: it stays for the rest of the process.
  if (ended) delete display;
  return ended ? code->load() : 1;
}

}  // namespace ui
