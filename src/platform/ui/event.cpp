/*
 * Builds the inputs that stand for a user's actions and turns inputs and events into short texts
 * for accounts. The factory functions fill the fields their kind uses and leave the rest at the
 * defaults from the struct, which describe() then reads back by kind. The field named on changes
 * its meaning with the kind: accepted, checked, marked, opened or, for a close, not forced.
 * Nothing here keeps state between calls.
 */
#include "platform/ui/event.h"

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/ui/keys.h"

namespace ui {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. The views
// point to string literals and stay valid for the whole run.
std::string_view kind_name(EventKind k) {
  switch (k) {
    case EventKind::None:
      return "None";
    case EventKind::Accepted:
      return "Accepted";
    case EventKind::Selected:
      return "Selected";
    case EventKind::NewSelection:
      return "NewSelection";
    case EventKind::Expanded:
      return "Expanded";
    case EventKind::Contracted:
      return "Contracted";
    case EventKind::Marked:
      return "Marked";
    case EventKind::ScrollUp:
      return "ScrollUp";
    case EventKind::ScrollDown:
      return "ScrollDown";
    case EventKind::PageUp:
      return "PageUp";
    case EventKind::PageDown:
      return "PageDown";
    case EventKind::ScrollTop:
      return "ScrollTop";
    case EventKind::ScrollBottom:
      return "ScrollBottom";
    case EventKind::ScrollDrag:
      return "ScrollDrag";
    case EventKind::AlertKey:
      return "AlertKey";
    case EventKind::OpenWindow:
      return "OpenWindow";
    case EventKind::CloseWindow:
      return "CloseWindow";
    case EventKind::Resized:
      return "Resized";
    case EventKind::Timer:
      return "Timer";
    case EventKind::Notify:
      return "Notify";
    case EventKind::User:
      return "User";
  }
  // Reached when an integer without an enumerator was cast to EventKind, for example 7.
  return "?";
}

bool Event::on(std::string_view use) const {
  return rt::same_name(use, control);
}

// Text with accept false travels as on = false, which describe() shows as "(not accepted)".
Input Input::type(std::string control, std::string text, bool accept) {
  Input in;
  in.kind = Kind::Type;
  in.control = std::move(control);
  in.text = std::move(text);
  in.on = accept;
  return in;
}

// Chooses by text; index stays 0. An empty text can't be told from a choice by number afterwards,
// so describe() writes it as "#0".
Input Input::choose(std::string control, std::string text) {
  Input in;
  in.kind = Kind::Choose;
  in.control = std::move(control);
  in.text = std::move(text);
  return in;
}

// Chooses by number; the empty text is what marks this form, so text must stay blank here.
Input Input::choose(std::string control, int number) {
  Input in;
  in.kind = Kind::Choose;
  in.control = std::move(control);
  in.index = number;
  return in;
}

Input Input::check(std::string control, bool on) {
  Input in;
  in.kind = Kind::Check;
  in.control = std::move(control);
  in.on = on;
  return in;
}

Input Input::press(std::string control) {
  Input in;
  in.kind = Kind::Press;
  in.control = std::move(control);
  return in;
}

Input Input::pick(std::string list, int row) {
  Input in;
  in.kind = Kind::Pick;
  in.control = std::move(list);
  in.index = row;
  return in;
}

Input Input::activate(std::string list, int row) {
  Input in;
  in.kind = Kind::Activate;
  in.control = std::move(list);
  in.index = row;
  return in;
}

Input Input::mark(std::string list, int row, bool on) {
  Input in;
  in.kind = Kind::Mark;
  in.control = std::move(list);
  in.index = row;
  in.on = on;
  return in;
}

Input Input::expand(std::string tree, int row, bool open) {
  Input in;
  in.kind = Kind::Expand;
  in.control = std::move(tree);
  in.index = row;
  in.on = open;
  return in;
}

// A blank control is valid and means the focused one; describe() then leaves out the "on ..."
// part.
Input Input::press_key(int key, std::string control) {
  Input in;
  in.kind = Kind::Key;
  in.control = std::move(control);
  in.key = key;
  return in;
}

Input Input::focus(std::string control) {
  Input in;
  in.kind = Kind::Focus;
  in.control = std::move(control);
  return in;
}

Input Input::close(bool forced) {
  Input in;
  in.kind = Kind::Close;
  // Stored inverted: close(true) gives on = false, so a plain close keeps the field's default of
  // true.
  in.on = !forced;
  return in;
}

Input Input::resize(int w, int h) {
  Input in;
  in.kind = Kind::Resize;
  in.w = w;
  in.h = h;
  return in;
}

// The thumb position shares the index field with row numbers and counts for ScrollDrag; the other
// scroll kinds can leave it at 0.
Input Input::scroll_list(std::string list, EventKind how, int thumb) {
  Input in;
  in.kind = Kind::Scroll;
  in.control = std::move(list);
  in.scroll = how;
  in.index = thumb;
  return in;
}

std::string describe(const Input& in) {
  switch (in.kind) {
    case Input::Kind::Type:
      return fmt::format("type {} \"{}\"{}", in.control, in.text, in.on ? "" : " (not accepted)");
    case Input::Kind::Choose:
      // Text wins over number: with text "Red" the result names "Red" whatever index holds, and
      // with blank text and index 3 it ends in "#3".
      return in.text.empty() ? fmt::format("choose {} #{}", in.control, in.index)
                             : fmt::format("choose {} \"{}\"", in.control, in.text);
    case Input::Kind::Check:
      return fmt::format("check {} {}", in.control, in.on ? "on" : "off");
    case Input::Kind::Press:
      return fmt::format("press {}", in.control);
    case Input::Kind::Pick:
      return fmt::format("pick {} row {}", in.control, in.index);
    case Input::Kind::Activate:
      return fmt::format("double-click {} row {}", in.control, in.index);
    case Input::Kind::Expand:
      return fmt::format("{} {} row {}", in.on ? "expand" : "collapse", in.control, in.index);
    case Input::Kind::Key:
      return in.control.empty() ? fmt::format("key {}", key::name(in.key))
                                : fmt::format("key {} on {}", key::name(in.key), in.control);
    case Input::Kind::Focus:
      return fmt::format("focus {}", in.control);
    case Input::Kind::Close:
      return in.on ? "close the window" : "close the window by force";
    case Input::Kind::Resize:
      return fmt::format("resize to {}x{}", in.w, in.h);
    case Input::Kind::Scroll:
      // Names the scroll kind alone; the thumb position of a drag is not part of the text.
      return fmt::format("scroll {} {}", in.control, kind_name(in.scroll));
    case Input::Kind::Mark:
      return fmt::format("{} {} row {}", in.on ? "mark" : "unmark", in.control, in.index);
  }
  return "?";
}

// Starts with the kind's name and appends the parts that apply, in a fixed order, each with its
// own leading space. A user event 1024 sent by thread 2 with no control or key gives "User 1024
// from thread 2".
std::string describe(const Event& e) {
  std::string out(kind_name(e.kind));
  if (!e.control.empty()) out += " " + e.control;
  // An alert key is written even when its code is 0, which comes out as "#0". Other kinds show a
  // key when one is set, such as Accepted on a list after a double click, which adds "MouseLeft2".
  if (e.kind == EventKind::AlertKey || e.key != 0) out += " " + key::name(e.key);
  if (e.kind == EventKind::User) out += fmt::format(" {}", e.code);
  if (e.kind == EventKind::Marked) out += fmt::format(" row {} {}", e.row, e.param ? "on" : "off");
  if (e.kind == EventKind::Notify) out += fmt::format(" code {} param {}", e.code, e.param);
  // Thread 0 stands for no sender and is left out.
  if (e.from != 0) out += fmt::format(" from thread {}", e.from);
  return out;
}

}  // namespace ui
