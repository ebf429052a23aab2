#pragma once
// A window: id, caption, size in dialog units, icon, its controls, and its event loop.
//
//   ui::Window w("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
//   w.add(ui::ControlKind::Entry, "?LQE:EMPLEADO").set_picture("@s20").use(ui::bind(LQE.EMPLEADO));
//   w.add(ui::ControlKind::Button, "?OK", "Aceptar").set_default(true);
//   w.open();
//   while (auto ev = w.accept()) {
//     if (ev->is(ui::EventKind::Accepted, "?OK")) { w.update(); w.close(); }
//   }
//
// The window belongs to the thread that opens it (open, accept, close and the setters run
// there; a display on another thread only reads, and sends inputs with deliver()). A window
// opened while another is open on the same thread is modal over it, and only the top window of
// a thread takes input; a control that is hidden or disabled, or sits on one that is, takes
// none. accept()
// returns the next event: what the procedure itself posted, what other threads posted or
// notified (proc::post, proc::notify), what the user did (through the display), the timer.
// It returns nullopt once the window is closed: after a CloseWindow event, the next accept()
// closes the window unless the procedure called keep_open().
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/proc/mailbox.h"
#include "platform/ui/control.h"
#include "platform/ui/event.h"
#include "platform/ui/keys.h"

namespace ui {

class Display;

// Where a window may dock, and where it is (Float: not docked).
enum Dock : int { DockLeft = 1, DockTop = 2, DockRight = 4, DockBottom = 8, DockFloat = 16 };

class Window {
 public:
  explicit Window(std::string id, std::string caption = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& id() const { return id_; }
  std::uint64_t serial() const { return serial_; }
  int thread() const { return thread_.load(); }  // the thread it was opened on; 0 before

  std::string caption() const;
  Window& set_caption(std::string caption);
  Rect rect() const;
  Window& at(std::optional<int> x, std::optional<int> y, std::optional<int> w = {},
             std::optional<int> h = {});
  std::string icon() const;
  Window& set_icon(std::string icon);
  bool hidden() const;
  Window& set_hidden(bool on);
  int timer() const;  // hundredths of a second; 0 none
  Window& set_timer(int hundredths);
  int dock_allowed() const;
  int docked() const;
  Window& set_dock(int allowed, int current);
  std::vector<int> alerts() const;
  Window& alert(int key);
  Window& unalert(int key);

  // Controls, in window order. A use-name is unique in its window (in any case).
  Control& add(ControlKind kind, std::string use, std::string text = {});
  Control* find(std::string_view use) const;
  Control& operator[](std::string_view use) const;  // std::invalid_argument when absent
  std::vector<Control*> controls() const;
  std::vector<Control*> children(std::string_view parent) const;

  void open();
  void close();
  bool is_open() const;
  bool modal() const;

  std::optional<Event> accept();
  // A turn for a long process that runs inside an event: takes in what other threads posted
  // or notified and what a display on another thread delivered, and returns the next event
  // queued, without waiting and without asking the display for input. Nothing on a window
  // that is closed or under a modal one.
  std::optional<Event> poll();
  void keep_open();
  // Queues an event for this window's own loop (a button pressed by code, a close). From the
  // window's own thread; other threads use proc::post(window.thread(), ...).
  void post(EventKind kind, std::string control = {});
  void post_user(int code);

  // The run time's DISPLAY and UPDATE: variables onto the screen, the screen into variables.
  void display();
  void display(std::string_view use);
  void update();
  void update(std::string_view use);
  // Gives the control the focus; it receives Selected.
  void select(std::string_view use);
  std::string focus() const;

  int observe(std::function<void(Window&, const Change&)> fn);
  void unobserve(int id);

 private:
  friend class Control;
  friend void deliver(const Window& w, Input in);
  enum class State { Built, Open, ClosePending, Closed };

  void notify(const Change& c);
  std::string apply(const Input& in);
  std::string apply_key(const Input& in);
  std::string reachable(const Control& c) const;
  void focus_to(Control& c);
  void focus_first_input();
  void queue(Event e);
  void take(proc::Message m);
  Control* option_radio(Control& option, const Input& in, std::string& why);
  int tab_number(Control& sheet, const Input& in, std::string& why);

  const std::string id_;
  const std::uint64_t serial_;
  mutable std::recursive_mutex mu_;  // guards what a display may read: captions, states, lists
  std::string caption_;
  Rect rect_;
  std::string icon_;
  bool hidden_ = false;
  int timer_ = 0;
  int dock_allowed_ = 0;
  int docked_ = 0;
  std::vector<int> alerts_;
  std::string focus_;
  bool first_focus_ = false;  // the first field took the focus (or one was chosen)
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*> by_name_;  // upper-cased use-name
  std::map<int, std::function<void(Window&, const Change&)>> observers_;
  int next_observer_ = 1;
  std::atomic<State> state_{State::Built};
  std::atomic<int> thread_{0};

  // The window's own thread only.
  Display* display_ = nullptr;
  bool force_close_ = false;  // the display closes the window whatever the procedure says
  std::deque<Event> queue_;
  std::chrono::steady_clock::time_point next_tick_;
};

// The calling thread's windows, bottom to top, and its top window (null when none).
std::vector<Window*> thread_windows();
Window* top_window();

}  // namespace ui
