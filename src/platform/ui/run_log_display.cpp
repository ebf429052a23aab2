/*
 * Reduces each box to a single line of text for the host's sink and answers it at once, so a run
 * with no user never waits.
 */
#include "platform/ui/run_log_display.h"

#include "platform/rt/text.h"

namespace ui {

RunLogDisplay::RunLogDisplay(Sink sink) : sink_(std::move(sink)) {}

std::string RunLogDisplay::line(const MessageRequest& m) {
  std::string text = m.text;
  for (char& c : text)
    if (c == '|') c = ' ';
  text = rt::clip(text);
  std::string caption = rt::clip(m.caption);
  if (!caption.empty()) text += (text.empty() ? "" : " ") + caption;
  return text;
}

std::string RunLogDisplay::line(const StopRequest& s) {
  std::string text = rt::clip(s.text);
  std::string statement = rt::clip(s.statement);
  if (!statement.empty()) text += (text.empty() ? "" : " ") + statement;
  return text;
}

// The lock is held while the sink runs, so lines from several threads reach it one at a time; a
// sink that raised a box here would deadlock.
void RunLogDisplay::write(std::string line) {
  std::lock_guard lock(mu_);
  if (sink_) sink_(std::move(line));
}

int RunLogDisplay::message(const MessageRequest& m) {
  write(line(m));
  return m.default_button;
}

StopChoice RunLogDisplay::stop_box(const StopRequest& s) {
  write(line(s));
  return StopChoice::EndRun;
}

}  // namespace ui
