#pragma once
// Qt's key events as the window model's key codes (platform/ui/keys.h).
class QKeyEvent;

namespace ui::qtview {

// The code of the key pressed with its Shift, Ctrl and Alt bits; 0 for a lone modifier or a
// key the model has no code for.
int key_code(const QKeyEvent& e);

}  // namespace ui::qtview
