#pragma once
// Events that a window's loop hands to its procedure, and inputs: what the user did, as a
// display reports it to the window.
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// The numbers are what proc::post() carries: posting a number below 1024 posts that event,
// 1024 and up is a user event with that number (99999, 1024 ...).
enum class EventKind : int {
  None = 0,
  Accepted = 1,      // a control's value was accepted, a button pressed, a list double-clicked
  Selected = 2,      // a control got the focus
  NewSelection = 3,  // a list moved to another row, a sheet to another tab
  Expanded = 4,      // a tree node opened (row)
  Contracted = 5,    // a tree node closed (row)
  Marked = 6,        // the user set (param 1) or cleared (param 0) a list row's mark (row)
  ScrollUp = 10,
  ScrollDown = 11,
  PageUp = 12,
  PageDown = 13,
  ScrollTop = 14,
  ScrollBottom = 15,
  ScrollDrag = 16,  // the thumb was dragged to param (0-100)
  AlertKey = 20,    // an alerted key (key)
  OpenWindow = 30,
  CloseWindow = 31,
  Resized = 32,
  Timer = 33,
  Notify = 40,  // a notification from a thread (code, param, from)
  User = 1024,  // a posted user event (code)
};

std::string_view kind_name(EventKind k);

struct Event {
  Event() = default;
  explicit Event(EventKind k, std::string use = {}) : kind(k), control(std::move(use)) {}

  EventKind kind = EventKind::None;
  std::string control;     // the control's use-name as declared; blank for window events
  int key = 0;             // AlertKey: the key; Accepted on a list: key::Enter or key::MouseLeft2
  int code = 0;            // User: the event number; Notify: the code
  std::int64_t param = 0;  // Notify: the parameter; ScrollDrag: the thumb position
  int row = 0;             // Expanded, Contracted, Marked: the row
  int from = 0;            // Notify, User: the sender's thread number

  // The control compared without regard to case ("?Button7" is "?BUTTON7").
  bool on(std::string_view use) const;
  bool is(EventKind k, std::string_view use) const { return kind == k && on(use); }
  bool user(int number) const { return kind == EventKind::User && code == number; }
};

// What the user did. A display builds inputs; the window applies them on its own thread.
struct Input {
  enum class Kind {
    Type,      // text into an entry, text box, combo or spin (accepted unless accept is false)
    Choose,    // an entry of a drop list or combo, a radio of an option group, a tab of a sheet:
               // by number (index) or by its text
    Check,     // a check box on or off
    Press,     // a button (a check box toggles, a radio or tab is chosen)
    Pick,      // a row of a list (index)
    Activate,  // a double click on a row of a list (index)
    Expand,    // a tree node opened (on) or closed
    Key,       // a key (key) on the control, or on the focused one when control is blank
    Focus,     // the focus moved to the control
    Close,     // the window's close box (on false: closed whatever the procedure says)
    Resize,    // the window's new size (w, h)
    Scroll,    // a list scrolled (scroll; ScrollDrag with index = thumb position)
    Mark,      // a row of a list with a mark column marked (on) or not (index)
  };
  Kind kind = Kind::Press;
  std::string control;
  std::string text;
  int index = 0;
  int key = 0;
  bool on = true;    // Check, Expand, Mark; Type: false keeps the text on screen without accepting
  int w = 0, h = 0;  // Resize
  EventKind scroll = EventKind::None;
  std::uint64_t window = 0;  // the serial of the window it is for (deliver() fills it)

  static Input type(std::string control, std::string text, bool accept = true);
  static Input choose(std::string control, std::string text);
  static Input choose(std::string control, int number);
  static Input check(std::string control, bool on);
  static Input press(std::string control);
  static Input pick(std::string list, int row);
  static Input activate(std::string list, int row);
  static Input expand(std::string tree, int row, bool open);
  static Input press_key(int key, std::string control = {});
  static Input focus(std::string control);
  static Input close(bool forced = false);
  static Input resize(int w, int h);
  static Input scroll_list(std::string list, EventKind how, int thumb = 0);
  static Input mark(std::string list, int row, bool on);
};

// For accounts: "press ?OK", "type ?ORD:CUSTOMER \"C1\"".
std::string describe(const Input& in);
std::string describe(const Event& e);

}  // namespace ui
