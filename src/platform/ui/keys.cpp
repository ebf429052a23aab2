/*
 * Turns a key code into readable text: modifier bits become prefixes, and the low 16 bits name the
 * key through a table, the F-key range or the character itself.
 */
#include "platform/ui/keys.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace ui::key {
namespace {

constexpr std::array<std::pair<int, const char*>, 16> kNamed{{
    {Enter, "Enter"},
    {Esc, "Esc"},
    {Tab, "Tab"},
    {Backspace, "Backspace"},
    {Insert, "Insert"},
    {Delete, "Delete"},
    {Home, "Home"},
    {End, "End"},
    {PgUp, "PgUp"},
    {PgDn, "PgDn"},
    {Up, "Up"},
    {Down, "Down"},
    {Left, "Left"},
    {Right, "Right"},
    {MouseLeft2, "MouseLeft2"},
    {MouseRight, "MouseRight"},
}};

std::string base_name(int base) {
  for (auto [code, text] : kNamed)
    if (code == base) return text;
  if (base >= F1 && base <= F12) return fmt::format("F{}", base - F1 + 1);
  if (base == Space) return "Space";
  if (base > 0x20 && base < 0x7F) return std::string(1, static_cast<char>(base));
  // Codes with no name, including those above ASCII, are shown in hexadecimal: 0xE9 gives "#E9".
  return fmt::format("#{:X}", base);
}

}  // namespace

std::string name(int code) {
  std::string out;
  if (code & Ctrl) out += "Ctrl+";
  if (code & Alt) out += "Alt+";
  if (code & Shift) out += "Shift+";
  // The mask drops the modifier bits. AltF11 is 0x4110B: Alt gives the prefix, 0x110B remains, and
  // 0x110B - 0x1101 + 1 gives "F11".
  return out + base_name(code & 0xFFFF);
}

}  // namespace ui::key
