#pragma once
// Key codes of alerts, hot keys and key presses. A printable key is its character's code point;
// the other keys have codes of their own; Shift, Ctrl and Alt are added as bits.
#include <string>

namespace ui::key {

inline constexpr int Shift = 0x10000;
inline constexpr int Ctrl = 0x20000;
inline constexpr int Alt = 0x40000;

inline constexpr int Enter = 0x1001;
inline constexpr int Esc = 0x1002;
inline constexpr int Tab = 0x1003;
inline constexpr int Backspace = 0x1004;
inline constexpr int Insert = 0x1005;
inline constexpr int Delete = 0x1006;
inline constexpr int Home = 0x1007;
inline constexpr int End = 0x1008;
inline constexpr int PgUp = 0x1009;
inline constexpr int PgDn = 0x100A;
inline constexpr int Up = 0x100B;
inline constexpr int Down = 0x100C;
inline constexpr int Left = 0x100D;
inline constexpr int Right = 0x100E;
inline constexpr int Space = 0x20;
inline constexpr int F1 = 0x1101;  // F1 .. F12 follow one another
inline constexpr int F2 = F1 + 1;
inline constexpr int F3 = F1 + 2;
inline constexpr int F4 = F1 + 3;
inline constexpr int F5 = F1 + 4;
inline constexpr int F6 = F1 + 5;
inline constexpr int F7 = F1 + 6;
inline constexpr int F8 = F1 + 7;
inline constexpr int F9 = F1 + 8;
inline constexpr int F10 = F1 + 9;
inline constexpr int F11 = F1 + 10;
inline constexpr int F12 = F1 + 11;
// Mouse actions that reach the code as keys: a double click accepts a list.
inline constexpr int MouseLeft2 = 0x1201;
inline constexpr int MouseRight = 0x1202;

inline constexpr int AltF11 = Alt | F11;
inline constexpr int AltF12 = Alt | F12;
inline constexpr int CtrlF10 = Ctrl | F10;
inline constexpr int CtrlEnter = Ctrl | Enter;

// "Alt+F11", "Ctrl+Enter", "Insert", "A" ...: for accounts of what happened.
std::string name(int code);

}  // namespace ui::key
