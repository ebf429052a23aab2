/*
 * Turns a Qt key event into one integer in two steps: the key is first reduced to a base code, by
 * a table for named keys and by arithmetic for the rest, and the modifier bits are then ORed onto
 * it.
 */
#include "platform/qt/qt_keys.h"

#include <QKeyEvent>

#include "platform/ui/keys.h"

namespace ui::qtview {
namespace {

int base_code(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return key::Enter;
    case Qt::Key_Escape:
      return key::Esc;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return key::Tab;
    case Qt::Key_Backspace:
      return key::Backspace;
    case Qt::Key_Insert:
      return key::Insert;
    case Qt::Key_Delete:
      return key::Delete;
    case Qt::Key_Home:
      return key::Home;
    case Qt::Key_End:
      return key::End;
    case Qt::Key_PageUp:
      return key::PgUp;
    case Qt::Key_PageDown:
      return key::PgDn;
    case Qt::Key_Up:
      return key::Up;
    case Qt::Key_Down:
      return key::Down;
    case Qt::Key_Left:
      return key::Left;
    case Qt::Key_Right:
      return key::Right;
    case Qt::Key_Space:
      return key::Space;
    default:
      break;
  }
  // This needs the model's F1 to F12 codes to be consecutive, as Qt's are: F5 gives key::F1 + 4.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return key::F1 + (qt_key - Qt::Key_F1);
  // Letters and digits are their (upper-case) characters; other printable keys their code.
  if (qt_key > 0x20 && qt_key < 0x10000) return qt_key;
  return 0;
}

}  // namespace

int key_code(const QKeyEvent& e) {
  int base = base_code(e.key());
  // Leaving here keeps a lone Shift, whose event can carry its own modifier, from yielding a bare
  // Shift bit.
  if (base == 0) return 0;
  Qt::KeyboardModifiers m = e.modifiers();
  int code = base;
  if (m & Qt::ControlModifier) code |= key::Ctrl;
  if (m & Qt::AltModifier) code |= key::Alt;
  if ((m & Qt::ShiftModifier) && e.key() != Qt::Key_Backtab) code |= key::Shift;
  return code;
}

}  // namespace ui::qtview
