#pragma once
// The display of web and headless runs: no window opens (one that is opened closes at once),
// and every message box and stop box becomes a line handed to the host's sink (the module
// writes it to the run log). A message answers its default button; a stop box ends the run
// as failed.
#include <functional>
#include <mutex>
#include <string>

#include "platform/ui/display.h"

namespace ui {

class RunLogDisplay : public Display {
 public:
  using Sink = std::function<void(std::string)>;
  explicit RunLogDisplay(Sink sink);

  // The line of a message: the text with each '|' as a blank, then the caption after a blank.
  static std::string line(const MessageRequest& m);
  // The line of a stop box: the error text, then the statement after a blank.
  static std::string line(const StopRequest& s);

  void window_opened(Window&) override {}
  void window_closed(Window&) override {}
  std::optional<Input> next_input(Window&) override { return Input::close(true); }
  int message(const MessageRequest& m) override;
  StopChoice stop_box(const StopRequest& s) override;
  int popup(const PopupRequest&) override { return 0; }
  bool select_file(FileRequest&) override { return false; }

 private:
  void write(std::string line);
  std::mutex mu_;
  Sink sink_;
};

}  // namespace ui
