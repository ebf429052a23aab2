/*
 * Builds a small fixed window and ties it to a process in both directions: the process pushes
 * percentages in through a callback, and the cancel button sets a flag back on the process. The
 * button can only be answered while the process gives this window a turn, so a cancel takes effect
 * at the end of the row being handled then.
 */
#include "platform/framework/progress_window.h"

#include <algorithm>

#include "platform/framework/process.h"

namespace fw {
namespace {

// RGB(200,222,227) as the window model's colour reference (0x00BBGGRR).
constexpr ui::Colour kBackground = 200 | (222 << 8) | (227 << 16);

}  // namespace

ProgressWindow::ProgressWindow(std::string caption)
    : WindowManager("ProgressWindow", std::move(caption)) {
  ui::Window& w = Window();
  w.at({}, {}, 142, 59);
  // The window's background: a region under every other control.
  w.add(ui::ControlKind::Region, "?Progress:Background")
      .at(0, 0, 142, 59)
      .set_background(kBackground);
  w.add(ui::ControlKind::Progress, "?Progress:Thermometer").at(15, 15, 111, 12).set_range(0, 100);
  w.add(ui::ControlKind::String, "?Progress:UserString")
      .at(0, 3, 141, 10)
      .set_background(kBackground);
  w.add(ui::ControlKind::String, "?Progress:PctText", "0 %")
      .at(0, 30, 141, 10)
      .set_background(kBackground);
  w.add(ui::ControlKind::Button, "?Progress:Cancel", "Cancel").at(45, 42, 50, 15);
  CancelControl.clear();
}

void ProgressWindow::Attach(ProcessClass& process) {
  // Both sides now hold pointers to each other, so neither may be destroyed while the other still
  // uses them. Attaching again clears an earlier cancel.
  process_ = &process;
  cancelled_ = false;
  process.SetWindow(this);
  process.SetProgress([this](int percent) { SetPercent(percent); });
}

void ProgressWindow::SetPercent(int percent) {
  // Values outside the range are pulled in, so 130 shows as 100 and -5 as 0, in the bar and the
  // text alike.
  percent = std::clamp(percent, 0, 100);
  Window()["?Progress:Thermometer"].set_progress(percent);
  Window()["?Progress:PctText"].set_text(std::to_string(percent) + " %");
}

void ProgressWindow::SetUserString(std::string text) {
  Window()["?Progress:UserString"].set_text(std::move(text));
}

std::string ProgressWindow::UserString() {
  return Window()["?Progress:UserString"].text();
}

Level ProgressWindow::TakeAccepted() {
  if (Is("?Progress:Cancel")) {
    cancelled_ = true;
    Response = RequestCancelled;
    // This only sets a flag; Step reads it after the turn and ends the run with Level::Cancel.
    if (process_) process_->Cancel();
    return Level::Benign;
  }
  return WindowManager::TakeAccepted();
}

}  // namespace fw
