#pragma once
// The desktop's main loop: the Qt display on the calling thread (the host's main thread),
// procedures on their own threads.
#include <functional>

#include "platform/proc/mailbox.h"

namespace ui {

// True when a graphic display is there to open windows on: DISPLAY or WAYLAND_DISPLAY, or
// QT_QPA_PLATFORM naming Qt's platform (offscreen for tests).
bool has_graphic_display();

// Makes the QApplication (unless there is one), installs the Qt display for the process, runs
// start on a new procedure thread, and runs the GUI until every procedure thread has ended.
// Returns start's result: 1 when it ended by an error or a stop box that ended the run, 0 when
// the user ended the program at a stop box, 1 when no thread could start. What other threads
// send to the main thread's mailbox wakes the GUI and goes to on_message (dropped when empty).
// Call it on the main thread.
int run_qt_desktop(int& argc, char** argv, std::function<int()> start,
                   std::function<void(proc::Message)> on_message = {});

}  // namespace ui
