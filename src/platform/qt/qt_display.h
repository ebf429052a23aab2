#pragma once
// The display of the desktop: the model's windows as Qt Widgets windows.
//
//   QApplication app(argc, argv);   // on the main thread (thread 1)
//   ui::QtDisplay qt;               // made, used and destroyed on that thread
//   ui::set_display(&qt);
//   proc::start(procedure);         // procedures run on their own threads
//   app.exec();
//
// The GUI runs on the thread that made the display; procedures keep running on theirs. Each
// window opened is mirrored into widgets, what the procedure changes is drawn as it happens,
// and what the user does goes to the window's loop as the model's inputs. A window opened over
// another of its thread is modal over that one only: the windows of other procedures stay
// usable, and so do their message boxes. A procedure asking a question (message, stop box,
// popup, file) waits on its own thread while the GUI goes on.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/display.h"

class QWidget;

namespace ui {

class QtDisplay : public Display {
 public:
  QtDisplay();
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

  void window_opened(Window& w) override;
  void window_closed(Window& w) override;
  void changed(Window& w, const Change& c) override;
  std::optional<Input> next_input(Window&) override { return std::nullopt; }
  void rejected(Window& w, const Input& in, const std::string& why) override;

  int message(const MessageRequest& m) override;
  StopChoice stop_box(const StopRequest& s) override;
  int popup(const PopupRequest& p) override;
  bool select_file(FileRequest& f) override;
  bool show_text(const TextRequest& t) override;
  void set_clipboard(const std::string& text) override;
  std::string clipboard() override;
  void cursor(bool wait) override;

  // The GUI thread only. The top-level widget of an open window (null when none), the last
  // opened of those with that id (in any case), a control's widget in it.
  QWidget* window_widget(std::uint64_t serial) const;
  QWidget* find_window(std::string_view id) const;
  static QWidget* control_widget(QWidget* window, std::string_view use);

  // Ends the display: boxes still open get their cautious answer, the windows go, and from
  // then on nothing is drawn (messages get their cautious answer at once).
  void shut_down();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
