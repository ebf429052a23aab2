/*
 * Keeps what a control shows in step with the variable bound to it. The setters edit the state
 * through change(), under the window's lock, and report only real changes, while the getters
 * return copies taken under the same lock. display() and refresh_if_changed() carry the variable
 * to the screen through show_value() and remember the value in last_shown_. update() carries it
 * back through screen_problem() and screen_value(), and only while dirty_ is set. Rows, columns,
 * entries, radios and tabs are numbered from 1, and a selection of 0 means none.
 */
#include "platform/ui/control.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/window.h"

namespace ui {
namespace {

// A caption without its accelerator marks: "&Insertar" is "Insertar".
std::string plain(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      // The second '&' of a pair is consumed here, so "R&&D" gives "R&D"; a lone mark is dropped,
      // even at the end.
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

// A radio without a value of its own stores its caption, so rewording such a caption also changes
// what goes into the variable and what is matched against it.
std::string radio_value(const ControlState& radio) {
  return radio.value.empty() ? plain(radio.text) : radio.value;
}

// Stored values are texts. For a numeric binding they become numbers first, so that comparing them
// with the variable, or writing them to it, stays within one type.
Value typed_as(const BindingPtr& b, const std::string& text) {
  if (b && b->numeric()) return number_of(Value{text});
  return text;
}

}  // namespace

std::string without_accelerators(std::string_view caption) {
  return plain(caption);
}

std::string_view kind_name(ControlKind k) {
  switch (k) {
    case ControlKind::Button:
      return "button";
    case ControlKind::Entry:
      return "entry";
    case ControlKind::Prompt:
      return "prompt";
    case ControlKind::String:
      return "string";
    case ControlKind::Text:
      return "text box";
    case ControlKind::Check:
      return "check box";
    case ControlKind::Option:
      return "option group";
    case ControlKind::Radio:
      return "radio";
    case ControlKind::DropList:
      return "drop list";
    case ControlKind::Combo:
      return "combo";
    case ControlKind::Spin:
      return "spin box";
    case ControlKind::List:
      return "list";
    case ControlKind::Tree:
      return "tree list";
    case ControlKind::Sheet:
      return "sheet";
    case ControlKind::Tab:
      return "tab";
    case ControlKind::Group:
      return "group";
    case ControlKind::Image:
      return "image";
    case ControlKind::Progress:
      return "progress bar";
    case ControlKind::Region:
      return "region";
  }
  // Reached only by a value outside the enumeration; leaving out a default case lets the compiler
  // warn when a new kind is not named above.
  return "control";
}

Control::Control(Window& window, ControlKind kind, std::string use, std::string text)
    : window_(window), kind_(kind), use_(std::move(use)) {
  // Copied from the member, because the parameter has already been moved from.
  st_.use = use_;
  st_.kind = kind;
  st_.text = std::move(text);
}

// f runs under the lock and must return true only if it altered the state, since that result
// decides whether anyone is told.
Control& Control::change(Prop prop, const std::function<bool(ControlState&)>& f, int row) {
  bool changed;
  {
    std::lock_guard lock(window_.mu_);
    changed = f(st_);
  }
  // Sent after the lock's scope has ended, so observers do not run under it and a display on
  // another thread can read the state at once.
  if (changed) window_.notify(Change{use_, prop, row});
  return *this;
}

ControlState Control::state() const {
  std::lock_guard lock(window_.mu_);
  return st_;
}

// Setting a property to the value it already has returns before the move and sends nothing, so
// repeated calls cause no redraws.
#define KLLD_SETTER(NAME, TYPE, FIELD, PROP)         \
  Control& Control::NAME(TYPE v) {                   \
    return change(Prop::PROP, [&](ControlState& s) { \
      if (s.FIELD == v) return false;                \
      s.FIELD = std::move(v);                        \
      return true;                                   \
    });                                              \
  }

KLLD_SETTER(set_text, std::string, text, Text)
KLLD_SETTER(set_picture, std::string, picture, Picture)
KLLD_SETTER(set_parent, std::string, parent, Parent)
KLLD_SETTER(set_hidden, bool, hidden, Hidden)
KLLD_SETTER(set_disabled, bool, disabled, Disabled)
KLLD_SETTER(set_read_only, bool, read_only, ReadOnly)
KLLD_SETTER(set_required, bool, required, Required)
KLLD_SETTER(set_tip, std::string, tip, Tip)
KLLD_SETTER(set_msg, std::string, msg, Msg)
KLLD_SETTER(set_font_colour, Colour, font_colour, FontColour)
KLLD_SETTER(set_background, Colour, background, Background)
KLLD_SETTER(set_icon, std::string, icon, Icon)
KLLD_SETTER(set_file, std::string, file, File)
KLLD_SETTER(set_fit, ImageFit, fit, Fit)
KLLD_SETTER(set_key, int, key, Key)
KLLD_SETTER(set_value, std::string, value, Values)
KLLD_SETTER(set_thumb, int, thumb, Thumb)
#undef KLLD_SETTER

Control& Control::set_default(bool on) {
  // The other buttons are cleared first, so two defaults never show together; switching a default
  // off leaves the others alone. Only a button that really was the default reports a change.
  if (on) {
    // One default button per window.
    for (Control* c : window_.controls())
      if (c != this && c->kind() == ControlKind::Button)
        c->change(Prop::Default, [](ControlState& s) {
          if (!s.is_default) return false;
          s.is_default = false;
          return true;
        });
  }
  return change(Prop::Default, [&](ControlState& s) {
    if (s.is_default == on) return false;
    s.is_default = on;
    return true;
  });
}

Control& Control::at(std::optional<int> x, std::optional<int> y, std::optional<int> w,
                     std::optional<int> h) {
  // All four coordinates are replaced, so at(10, 20) also drops a width and height set earlier.
  return change(Prop::Rect, [&](ControlState& s) {
    s.rect = Rect{x, y, w, h};
    return true;
  });
}

Control& Control::alert(int key) {
  return change(Prop::Alerts, [&](ControlState& s) {
    // A key is kept once however often it is alerted, which is why unalert() needs to erase only
    // one element.
    if (std::find(s.alerts.begin(), s.alerts.end(), key) != s.alerts.end()) return false;
    s.alerts.push_back(key);
    return true;
  });
}

Control& Control::unalert(int key) {
  return change(Prop::Alerts, [&](ControlState& s) {
    auto it = std::find(s.alerts.begin(), s.alerts.end(), key);
    if (it == s.alerts.end()) return false;
    s.alerts.erase(it);
    return true;
  });
}

Control& Control::set_values(std::string true_value, std::string false_value) {
  // The tick stays as it is; the new values count when the variable is next shown or the screen is
  // next read.
  return change(Prop::Values, [&](ControlState& s) {
    s.true_value = std::move(true_value);
    s.false_value = std::move(false_value);
    return true;
  });
}

Control& Control::set_range(double low, double high, double step) {
  return change(Prop::Range, [&](ControlState& s) {
    s.low = low;
    s.high = high;
    s.step = step;
    return true;
  });
}

Control& Control::set_progress(double value) {
  return change(Prop::Progress, [&](ControlState& s) {
    if (s.progress == value) return false;
    s.progress = value;
    return true;
  });
}

Control& Control::set_entries(std::vector<Entry> entries) {
  return change(Prop::Entries, [&](ControlState& s) {
    s.entries = std::move(entries);
    // A selection past the new end is dropped: entry 5 with only 3 entries left becomes 0. The
    // screen text is not touched here.
    if (s.selected > static_cast<int>(s.entries.size())) s.selected = 0;
    return true;
  });
}

Control& Control::set_format(ListFormat format) {
  return change(Prop::Format, [&](ControlState& s) {
    s.format = std::move(format);
    return true;
  });
}

Control& Control::set_rows(std::vector<Row> rows) {
  return change(Prop::Rows, [&](ControlState& s) {
    s.rows = std::move(rows);
    // Unlike entries, rows keep a selection by moving it to the last one: row 5 of a list cut to 3
    // becomes 3, and an emptied list gives 0.
    if (s.selected > static_cast<int>(s.rows.size())) s.selected = static_cast<int>(s.rows.size());
    return true;
  });
}

Control& Control::set_row(int row, Row r) {
  return change(
      Prop::Row,
      [&](ControlState& s) {
        // Row 1 is rows[0]; a number out of range changes nothing and sends no notice.
        if (row < 1 || row > static_cast<int>(s.rows.size())) return false;
        s.rows[row - 1] = std::move(r);
        return true;
      },
      row);
}

Control& Control::add_row(Row r) {
  // Reported as Rows rather than Row because the number of rows changes, not just the content of
  // one.
  return change(Prop::Rows, [&](ControlState& s) {
    s.rows.push_back(std::move(r));
    return true;
  });
}

Control& Control::set_marked(int row, bool on) {
  return change(
      Prop::Row,
      [&](ControlState& s) {
        if (row < 1 || row > static_cast<int>(s.rows.size())) return false;
        if (s.rows[row - 1].marked == on) return false;
        s.rows[row - 1].marked = on;
        return true;
      },
      row);
}

bool Control::marked(int row) const {
  std::lock_guard lock(window_.mu_);
  return row >= 1 && row <= static_cast<int>(st_.rows.size()) && st_.rows[row - 1].marked;
}

Control& Control::set_selected(int n) {
  return change(Prop::Selected, [&](ControlState& s) {
    if (s.selected == n) return false;
    s.selected = n;
    // These kinds show text besides the number, so both change together; a number outside the
    // entries is still stored but blanks the text.
    if (s.kind == ControlKind::DropList || s.kind == ControlKind::Combo)
      s.screen = n >= 1 && n <= static_cast<int>(s.entries.size()) ? s.entries[n - 1].text : "";
    return true;
  });
}

Control& Control::use(BindingPtr binding) {
  binding_ = std::move(binding);
  // Forgetting the last value makes the next refresh show the new variable even if it equals the
  // old one. Before the window opens nothing is read from the binding here.
  last_shown_.reset();
  if (window_.is_open()) display();
  return *this;
}

// Each getter copies the whole field, so for a long list row_count(), row() and cell_text() cost
// less than rows().
#define KLLD_GETTER(TYPE, NAME, FIELD) \
  TYPE Control::NAME() const {         \
    std::lock_guard lock(window_.mu_); \
    return st_.FIELD;                  \
  }

KLLD_GETTER(std::string, text, text)
KLLD_GETTER(std::string, picture, picture)
KLLD_GETTER(std::string, parent, parent)
KLLD_GETTER(bool, hidden, hidden)
KLLD_GETTER(bool, disabled, disabled)
KLLD_GETTER(bool, read_only, read_only)
KLLD_GETTER(bool, required, required)
KLLD_GETTER(bool, is_default, is_default)
KLLD_GETTER(int, key, key)
KLLD_GETTER(ImageFit, fit, fit)
KLLD_GETTER(std::vector<int>, alerts, alerts)
KLLD_GETTER(std::string, screen, screen)
KLLD_GETTER(bool, checked, checked)
KLLD_GETTER(int, selected, selected)
KLLD_GETTER(std::vector<Row>, rows, rows)
KLLD_GETTER(ListFormat, format, format)
KLLD_GETTER(std::vector<Entry>, entries, entries)
#undef KLLD_GETTER

int Control::row_count() const {
  std::lock_guard lock(window_.mu_);
  return static_cast<int>(st_.rows.size());
}

Row Control::row(int n) const {
  std::lock_guard lock(window_.mu_);
  if (n < 1 || n > static_cast<int>(st_.rows.size())) return {};
  return st_.rows[n - 1];
}

std::string Control::cell_text(int row, int column) const {
  std::lock_guard lock(window_.mu_);
  if (row < 1 || row > static_cast<int>(st_.rows.size())) return {};
  const Row& r = st_.rows[row - 1];
  if (column < 1 || column > static_cast<int>(r.cells.size())) return {};
  std::string picture;
  if (column <= static_cast<int>(st_.format.columns.size())) {
    picture = st_.format.columns[column - 1].picture;
    // A mark column shows the row's flag instead of the cell's value, yet the row still needs a
    // cell at that position, or the check above has already returned blank. A column beyond the
    // format uses an empty picture.
    if (st_.format.columns[column - 1].mark) return show(Value(r.marked ? 1.0 : 0.0), picture);
  }
  return show(r.cells[column - 1].value, picture);
}

std::string Control::shown() const {
  // Counts only children of the wanted kind: with a prompt and two radios, n = 2 is the second
  // radio. For n = 0 nothing matches and the result is blank.
  auto nth_child = [&](ControlKind kind, int n) -> std::string {
    int i = 0;
    for (Control* c : window_.children(use_))
      if (c->kind() == kind && ++i == n) return plain(c->text());
    return {};
  };
  // Held while nth_child() calls text() on the children, which takes the window's lock again, so
  // that lock must be one its holder can re-enter.
  std::lock_guard lock(window_.mu_);
  switch (kind_) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Combo:
    case ControlKind::Spin:
    case ControlKind::DropList:
      return st_.screen;
    case ControlKind::String:
      return binding_ ? st_.screen : st_.text;
    case ControlKind::Check:
      return st_.checked ? "1" : "0";
    case ControlKind::Option:
      return nth_child(ControlKind::Radio, st_.selected);
    case ControlKind::Sheet:
      return nth_child(ControlKind::Tab, st_.selected);
    case ControlKind::List:
    case ControlKind::Tree:
      return std::to_string(st_.selected);
    case ControlKind::Progress:
      return text_of(st_.progress);
    case ControlKind::Image:
      return st_.file;
    default:
      return st_.text;
  }
}

void Control::show_value(const Value& v) {
  switch (kind_) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::String:
      change(Prop::Screen, [&](ControlState& s) {
        std::string t = ui::show(v, s.picture);
        if (t == s.screen) return false;
        s.screen = std::move(t);
        return true;
      });
      break;
    case ControlKind::Combo:
    case ControlKind::DropList: {
      change(Prop::Selected, [&](ControlState& s) {
        int found = 0;
        // The first match wins when several entries store the same value.
        for (size_t i = 0; i < s.entries.size() && !found; ++i)
          if (same(typed_as(binding_, s.entries[i].value), v)) found = static_cast<int>(i) + 1;
        // With no matching entry, a drop list goes blank while a combo shows the value itself. For
        // entries storing "A" and "B" and a variable holding "C", both get selection 0, but only
        // the combo shows it.
        std::string t = found                         ? s.entries[found - 1].text
                        : kind_ == ControlKind::Combo ? ui::show(v, s.picture)
                                                      : std::string();
        if (found == s.selected && t == s.screen) return false;
        s.selected = found;
        s.screen = std::move(t);
        return true;
      });
      break;
    }
    case ControlKind::Check:
      change(Prop::Checked, [&](ControlState& s) {
        // Anything other than the true value shows as unticked, even if it is not the false value
        // either; the variable keeps it unless the user changes the box.
        bool on = same(typed_as(binding_, s.true_value), v);
        if (on == s.checked) return false;
        s.checked = on;
        return true;
      });
      break;
    case ControlKind::Option: {
      int found = 0, i = 0;
      for (Control* c : window_.children(use_)) {
        if (c->kind() != ControlKind::Radio) continue;
        ++i;
        // Radios are numbered in the order of children(), the same order shown() and
        // screen_value() count in; counting continues after a match, but the first one is kept.
        if (!found && same(typed_as(binding_, radio_value(c->state())), v)) found = i;
      }
      set_selected(found);
      break;
    }
    case ControlKind::Sheet:
    case ControlKind::List:
    case ControlKind::Tree:
      // Here the variable holds the position itself; a fraction is cut off, so 2.9 selects 2.
      set_selected(static_cast<int>(number_of(v)));
      break;
    case ControlKind::Progress:
      set_progress(number_of(v));
      break;
    case ControlKind::Image:
      set_file(text_of(v));
      break;
    default:
      break;
  }
}

Value Control::screen_value() const {
  // One copy serves the whole conversion, so the selection, entries and text belong to the same
  // moment. The fallbacks below use the binding directly, so callers must have checked that there
  // is one.
  ControlState s = state();
  bool numeric = binding_ && binding_->numeric();
  switch (kind_) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
      return read(s.screen, s.picture, numeric);
    case ControlKind::Combo:
      // The entry's stored value counts only while its text is still on screen. With an entry
      // showing "North" and storing "1", "North" gives "1", but typing over it gives the typed
      // text.
      if (s.selected >= 1 && s.selected <= static_cast<int>(s.entries.size()) &&
          s.entries[s.selected - 1].text == s.screen)
        return typed_as(binding_, s.entries[s.selected - 1].value);
      return read(s.screen, s.picture, numeric);
    case ControlKind::DropList:
      if (s.selected >= 1 && s.selected <= static_cast<int>(s.entries.size()))
        return typed_as(binding_, s.entries[s.selected - 1].value);
      // With nothing chosen, the variable's own value is returned, so that update() writes back
      // what was there instead of a blank.
      return binding_->get();
    case ControlKind::Check:
      return typed_as(binding_, s.checked ? s.true_value : s.false_value);
    case ControlKind::Option: {
      int i = 0;
      for (Control* c : window_.children(use_))
        if (c->kind() == ControlKind::Radio && ++i == s.selected)
          return typed_as(binding_, radio_value(c->state()));
      return binding_->get();
    }
    case ControlKind::Sheet:
    case ControlKind::List:
    case ControlKind::Tree:
      return static_cast<double>(s.selected);
    default:
      return binding_->get();
  }
}

void Control::display() {
  if (!binding_) return;
  Value v = binding_->get();
  show_value(v);
  // The variable's value is remembered, not the text shown, so rounding by the picture is not
  // mistaken for a change. Typing not yet taken by update() is discarded.
  last_shown_ = std::move(v);
  dirty_ = false;
}

std::optional<std::string> Control::screen_problem() const {
  if (!binding_) return std::nullopt;
  switch (kind_) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo: {
      const ControlState s = state();
      // An untouched entry is exempt because its text need not fit the variable: "January" may
      // store 1 in a numeric one.
      if (kind_ == ControlKind::Combo && s.selected >= 1 &&
          s.selected <= static_cast<int>(s.entries.size()) &&
          s.entries[s.selected - 1].text == s.screen)
        return std::nullopt;
      return typed_problem(s.screen, s.picture, binding_->numeric());
    }
    default:
      return std::nullopt;
  }
}

void Control::update() {
  if (!binding_ || !dirty_) return;
  // Returning with dirty_ still set leaves the typed text pending, so a later update() can take it
  // once corrected.
  if (screen_problem()) return;
  dirty_ = false;
  switch (kind_) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropList:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::Sheet:
    case ControlKind::List:
    case ControlKind::Tree:
      // last_shown_ keeps the older value, so when the variable really changed, the next
      // refresh_if_changed() shows it again through the picture.
      binding_->set(screen_value());
      break;
    default:
      break;
  }
}

void Control::refresh_if_changed() {
  if (!binding_) return;
  Value v = binding_->get();
  // An unchanged variable leaves the screen and dirty_ alone, so typing in progress survives. If
  // code has changed the variable, its value replaces whatever was typed.
  if (last_shown_ && *last_shown_ == v) return;
  show_value(v);
  last_shown_ = std::move(v);
  dirty_ = false;
}

}  // namespace ui
