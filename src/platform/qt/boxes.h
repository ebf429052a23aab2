#pragma once
// Message boxes, the stop box, popup menus and file selection on the GUI thread. Each shows
// its box without a loop of its own (so that boxes of several procedures can be open at once,
// each answered in any order), modal only over the window it is given, and calls done exactly
// once: with the user's answer, or with the cautious answer when the box goes away unanswered.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/message.h"

namespace ui::qtview {

// The answer that does least: Cancel, No, Abort, Ok, else the first button.
int cautious_button(int buttons);

void show_message(QWidget* over, const MessageRequest& m, std::function<void(int)> done);
void show_stop(QWidget* over, const StopRequest& s, std::function<void(StopChoice)> done);
void show_popup(QWidget* over, const PopupRequest& p, std::function<void(int)> done);
void show_file(QWidget* over, const FileRequest& f,
               std::function<void(std::optional<std::string>)> done);

}  // namespace ui::qtview
