#include "app/desktop.h"

#include <chrono>

#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/desktop_loop.h"

namespace app {
namespace {

// Notification: the tree hid itself; its parameter is the thread it started.
constexpr int kTreeHidden = 2;
// Event: the tree shows itself again.
constexpr int kShowTree = 99999;

// On the GUI thread: what the module's threads tell the host.
void take(const proc::Message& m) {
  if (m.kind != proc::Message::Kind::Notify || m.code != kTreeHidden) return;
  const int tree = m.from;
  const int started = static_cast<int>(m.param);
  if (started == 0 || started == tree || !proc::running(started)) {
    proc::post(tree, kShowTree);
    return;
  }
  // The tree comes back when the procedure it made way for has ended.
  const int watcher = proc::start([tree, started] {
    using namespace std::chrono_literals;
    while (proc::running(tree) && !proc::join(started, 200ms)) {
    }
    proc::post(tree, kShowTree);
  });
  if (watcher == 0) proc::post(tree, kShowTree);
}

}  // namespace

int run_desktop(int& argc, char** argv, std::function<int()> start) {
  if (!ui::has_graphic_display()) return kNoDisplay;
  return ui::run_qt_desktop(argc, argv, std::move(start), take);
}

std::string no_display_line() {
  return "klld: no hay pantalla gráfica (DISPLAY o WAYLAND_DISPLAY) para abrir las ventanas; "
         "sin ventanas use: klld web PROCEDIMIENTO 'SOLICITUD'";
}

}  // namespace app
