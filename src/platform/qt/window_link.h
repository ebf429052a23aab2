#pragma once
// What a window's own thread and the GUI thread share about one open window. The procedure's
// thread marks what changed; the GUI thread takes the marks and reads the new values from the
// model under the link's lock, so that a flood of changes (a list filled row by row) costs one
// copy, and the GUI never reads a window that has closed.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/event.h"

namespace ui {
class Window;
}

namespace ui::qtview {

// Everything the GUI needs to build a window.
struct WindowSnapshot {
  std::string id;
  std::string caption;
  std::string icon;
  std::string focus;
  Rect rect;
  bool hidden = false;
  std::vector<ControlState> controls;  // in window order
  std::vector<bool> bound;             // the control shows a variable
};

struct ControlUpdate {
  std::string use;
  std::set<Prop> props;
  bool bound = false;
  std::optional<ControlState> state;  // the whole state; absent for a list's light update:
  int selected = 0;                   //   its selection
  std::map<int, Row> rows;            //   and the rows that changed
};

struct WindowUpdate {
  std::optional<WindowSnapshot> rebuild;  // controls were added or moved to other parents
  std::set<Prop> props;                   // of the window itself
  std::string caption;
  std::string icon;
  std::string focus;
  Rect rect;
  bool hidden = false;
  std::vector<ControlUpdate> controls;
};

class WindowLink {
 public:
  WindowLink(Window& w, std::uint64_t over, std::function<void()> schedule);

  std::uint64_t serial() const { return serial_; }
  int thread() const { return thread_; }
  std::uint64_t over() const { return over_; }  // the window this one is modal over; 0 none
  const std::string& id() const { return id_; }

  // The window's thread: a property changed; the window closed.
  void changed(const Change& c, bool bound);
  void closed();
  bool open() const;

  // The GUI thread. False when the window has closed (nothing is read then).
  bool snapshot(WindowSnapshot& out);
  bool take(WindowUpdate& out);
  // Reads the control again at the next turn (the GUI lost track of it).
  void resync(const std::string& use);
  // Hands the input to the window's loop; nothing once the window has closed.
  void send(Input in);
  // Reads the model under the lock; false when the window has closed.
  bool read(const std::function<void(Window&)>& fn);

 private:
  void mark_locked();
  WindowSnapshot snapshot_locked();

  mutable std::mutex mu_;
  Window* window_;
  const std::uint64_t serial_;
  const int thread_;
  const std::uint64_t over_;
  const std::string id_;
  std::function<void()> schedule_;
  bool scheduled_ = false;
  bool rebuild_ = false;
  std::set<Prop> window_props_;
  std::map<std::string, std::set<Prop>> props_;
  std::map<std::string, std::set<int>> rows_;
  std::map<std::string, bool> bound_;  // by upper-cased use
};

}  // namespace ui::qtview
