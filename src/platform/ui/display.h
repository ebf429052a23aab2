#pragma once
// The display: whatever draws the windows and feeds them what the user does. The model talks
// only to this interface: tests use ScriptDisplay, web runs RunLogDisplay, people the Qt one.
//
// One display is current for the process; a thread may override it for itself (and the threads
// it starts inherit the override). A window keeps the display it was opened with.
//
// Every call comes on the thread of the window or procedure concerned; a display that draws on
// another thread copies what it needs (Control::state()) and sends the user's inputs back with
// deliver().
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/event.h"
#include "platform/ui/message.h"

namespace ui {

class Window;
struct Change;

class Display {
 public:
  virtual ~Display() = default;

  // The window was opened (its controls already show their variables) or closed.
  virtual void window_opened(Window& w) = 0;
  virtual void window_closed(Window& w) = 0;
  // A property of an open window changed.
  virtual void changed(Window& /*w*/, const Change& /*c*/) {}

  // The window waits for the user and has nothing queued: what the user does next, or nullopt
  // when the input comes later (through deliver()) or not at all.
  virtual std::optional<Input> next_input(Window& w) = 0;
  // An input could not be done (no such control, disabled, hidden ...).
  virtual void rejected(Window& /*w*/, const Input& /*in*/, const std::string& /*why*/) {}
  // The loop hands this event to the procedure.
  virtual void delivered(Window& /*w*/, const Event& /*e*/) {}
  // How long the window waits for input before idle() is asked; max() waits for ever.
  virtual std::chrono::milliseconds idle_timeout() const {
    return std::chrono::milliseconds::max();
  }
  // Nothing came within idle_timeout(): true waits again, false closes the window.
  virtual bool idle(Window& /*w*/) { return true; }

  virtual int message(const MessageRequest& m) = 0;
  virtual StopChoice stop_box(const StopRequest& s) = 0;
  virtual int popup(const PopupRequest& p) = 0;
  virtual bool select_file(FileRequest& f) = 0;
  // A text window (message.h show_text_file); false when this display shows none.
  virtual bool show_text(const TextRequest& /*t*/) { return false; }

  // The clipboard is the process's; by default the display keeps it itself.
  virtual void set_clipboard(const std::string& text);
  virtual std::string clipboard();
  // The wait cursor on or off for the calling thread's windows.
  virtual void cursor(bool /*wait*/) {}

 private:
  std::mutex clipboard_mu_;
  std::string clipboard_;
};

// The calling thread's display: its override, else the process's, else one that writes every
// message to stderr and opens no window.
Display& display();
void set_display(Display* d);  // the process's; not owned; null returns to the fallback

// A per-thread override for as long as the object lives.
class ScopedDisplay {
 public:
  explicit ScopedDisplay(Display& d);
  ~ScopedDisplay();
  ScopedDisplay(const ScopedDisplay&) = delete;
  ScopedDisplay& operator=(const ScopedDisplay&) = delete;

 private:
  Display* previous_;
};

// Hands an input to the window's loop from any thread (a display drawing on its own thread).
// Inputs for a window that is no longer on top of its thread are dropped.
void deliver(const Window& w, Input in);

}  // namespace ui
