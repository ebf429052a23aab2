#pragma once
// The window of a text file (a run's log) on the GUI thread: read-only, monospaced, scrolled to
// the end, with "Guardar" for a copy under another name and "Cerrar". It belongs to no window of
// the model, so it stays when the window that showed it closes.
#include <QWidget>

#include "platform/ui/message.h"

namespace ui::qtview {

// The object name of every text window, for whoever looks for them among the top-level widgets.
inline constexpr const char* kTextWindowName = "TEXTWINDOW";

QWidget* show_text_window(const TextRequest& t);

}  // namespace ui::qtview
