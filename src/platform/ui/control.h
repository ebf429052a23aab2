#pragma once
// Controls of a window. Each has its exact use-name ("?ORD:CUSTOMER", "?BUTTON7", "?LIST:2",
// "?ORD:STATE:PROMPT"), looked up without regard to case, a kind, its properties and, where
// it has one, the variable it shows and edits.
//
// Thread use: the procedure's thread owns the window and is the only one that changes it or
// touches bound variables; a display on another thread reads a control's state() (a copy taken
// under the window's lock) when it is told of a change. Setters return the control, so that a
// window can be declared in one expression per control.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/list.h"
#include "platform/ui/value.h"

namespace ui {

class Window;

enum class ControlKind {
  Button,    // text or icon; pressed: Accepted
  Entry,     // typed text through its picture
  Prompt,    // the label of an entry ("?ORD:STATE:PROMPT")
  String,    // text shown; with a variable, the variable through its picture
  Text,      // a text box of several lines
  Check,     // a check box: its variable takes the true or the false value
  Option,    // an option group: its variable takes the value of the chosen radio
  Radio,     // a radio of an option group (its parent)
  DropList,  // entries with a shown text and a stored value; only entries can be chosen
  Combo,     // a drop list whose text can also be typed
  Spin,      // a number (or date) between low and high in steps
  List,      // a list box with a column format and rows
  Tree,      // a tree list: rows with levels
  Sheet,     // a set of tabs: its value is the tab chosen
  Tab,       // a tab of a sheet (its parent); controls on it name it as their parent
  Group,     // a frame around controls
  Image,     // a picture from a file
  Progress,  // a bar between low and high
  Region,    // an area without a value
};

std::string_view kind_name(ControlKind k);
// A caption as a person reads it: "&Insertar" is "Insertar", "&&" is "&".
std::string without_accelerators(std::string_view caption);

// Dialog units; a missing coordinate is the window's own choice.
struct Rect {
  std::optional<int> x, y, w, h;
};

// How an image shows its picture: scaled into its box; scaled to the box's width (scrolled
// down when taller); at the picture's own size (scrolled both ways).
enum class ImageFit { Box, Width, Own };

// A drop list's or combo's entry: what it shows and what it stores.
struct Entry {
  std::string text;
  std::string value;
};

// Everything a display needs to draw a control, as one copy.
struct ControlState {
  std::string use;
  ControlKind kind = ControlKind::Entry;
  std::string parent;  // the tab, group, sheet or option group the control sits on
  std::string text;    // caption of a button, prompt, check, radio, tab, group; a string's text
  std::string picture;
  Rect rect;
  bool hidden = false;
  bool disabled = false;
  bool read_only = false;
  bool required = false;
  bool is_default = false;  // the window's default button (Enter presses it)
  std::string tip;
  std::string msg;  // the status-bar text while the control has the focus
  Colour font_colour = kDefaultColour;
  Colour background = kDefaultColour;
  std::string icon;         // a button's icon: a file or a standard icon's name
  std::string file;         // an image's file
  int key = 0;              // a button's hot key (key::Insert for "&Insertar")
  std::vector<int> alerts;  // keys alerted on this control only

  ImageFit fit = ImageFit::Box;  // an image: how its picture fits its box

  // Values on screen.
  std::string screen;  // entry, text, combo, spin, string: the text shown
  bool checked = false;
  int selected = 0;  // drop list, combo: entry; option: radio; sheet: tab; list, tree: row; 0 none
  std::string true_value = "1";  // check box
  std::string false_value = "0";
  std::string value;  // radio: what it gives its group (blank: its text without '&')
  double low = 0, high = 100, step = 1;  // spin, progress
  double progress = 0;
  std::vector<Entry> entries;
  ListFormat format;
  std::vector<Row> rows;
  int thumb = 0;  // the list's scroll position, 0-100, as the code sets it
};

// What changed, for displays and observers.
enum class Prop {
  // controls
  Text,
  Picture,
  Rect,
  Hidden,
  Disabled,
  ReadOnly,
  Required,
  Default,
  Tip,
  Msg,
  FontColour,
  Background,
  Icon,
  File,
  Fit,
  Key,
  Alerts,
  Parent,
  Screen,
  Checked,
  Selected,
  Values,
  Range,
  Progress,
  Entries,
  Format,
  Rows,
  Row,
  Thumb,
  Added,
  // the window itself (control blank)
  Caption,
  WindowRect,
  WindowIcon,
  WindowHidden,
  Focus,
  Timer,
  Dock,
};

struct Change {
  std::string control;  // blank: the window
  Prop prop = Prop::Text;
  int row = 0;  // Prop::Row: the row that changed
};

class Control {
 public:
  Control(Window& window, ControlKind kind, std::string use, std::string text);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& use() const { return use_; }
  ControlKind kind() const { return kind_; }
  Window& window() const { return window_; }
  ControlState state() const;

  // Declaration and properties.
  Control& set_text(std::string text);
  Control& set_picture(std::string picture);
  Control& set_parent(std::string parent);
  Control& at(std::optional<int> x, std::optional<int> y, std::optional<int> w = {},
              std::optional<int> h = {});
  Control& set_hidden(bool on);
  Control& hide() { return set_hidden(true); }
  Control& unhide() { return set_hidden(false); }
  Control& set_disabled(bool on);
  Control& disable() { return set_disabled(true); }
  Control& enable() { return set_disabled(false); }
  Control& set_read_only(bool on);
  Control& set_required(bool on);
  Control& set_default(bool on);
  Control& set_tip(std::string tip);
  Control& set_msg(std::string msg);
  Control& set_font_colour(Colour c);
  Control& set_background(Colour c);
  Control& set_icon(std::string icon);
  Control& set_file(std::string file);
  Control& set_fit(ImageFit fit);
  Control& set_key(int key);
  Control& alert(int key);
  Control& unalert(int key);
  Control& set_values(std::string true_value, std::string false_value);  // check box
  Control& set_value(std::string value);                                 // radio
  Control& set_range(double low, double high, double step = 1);          // spin, progress
  Control& set_progress(double value);
  Control& set_entries(std::vector<Entry> entries);
  Control& set_format(ListFormat format);
  Control& set_rows(std::vector<Row> rows);
  Control& set_row(int row, Row r);
  Control& add_row(Row r);
  Control& set_selected(int n);  // a list's row, a sheet's tab, a drop list's entry
  // A list with a mark column: a row's mark (out of range: nothing).
  Control& set_marked(int row, bool on);
  Control& set_thumb(int position);

  // The variable the control shows and edits.
  Control& use(BindingPtr binding);
  Control& use(std::string& var) { return use(bind(var)); }
  template <class T>
  requires std::is_arithmetic_v<T> Control& use(T& var) { return use(bind(var)); }
  const BindingPtr& binding() const { return binding_; }

  // Reading back.
  std::string text() const;
  std::string picture() const;
  std::string parent() const;
  bool hidden() const;
  bool disabled() const;
  bool read_only() const;
  bool required() const;
  bool is_default() const;
  int key() const;
  ImageFit fit() const;
  std::vector<int> alerts() const;
  std::string screen() const;
  bool checked() const;
  int selected() const;
  int row_count() const;
  Row row(int n) const;  // an empty row when out of range
  std::vector<Row> rows() const;
  ListFormat format() const;
  std::vector<Entry> entries() const;
  bool marked(int row) const;  // false when out of range
  // A cell as shown: its value through its column's picture (a mark column: 1 or 0).
  std::string cell_text(int row, int column) const;
  // The value as a person sees it, as text: an entry's text, a check box "1" or "0", the
  // chosen entry's, radio's or tab's text, a list's row number, a progress value; otherwise the
  // control's text.
  std::string shown() const;

  // Screen and variable (the run time's DISPLAY and UPDATE for this control). update() takes
  // only what the user changed since the variable was last shown: a value is never altered by
  // its own picture (cut, rounded, clipped) when nobody touched it.
  void display();
  // The screen into the variable; what cannot go into it (typed_problem) leaves the variable as
  // it was.
  void update();
  // Why the text on the screen cannot go into the variable; nullopt when it can.
  std::optional<std::string> screen_problem() const;

 private:
  friend class Window;
  // Applies f to the state under the lock; f returns whether anything changed, and only then
  // are displays and observers told.
  Control& change(Prop prop, const std::function<bool(ControlState&)>& f, int row = 0);
  void show_value(const Value& v);  // the variable's value onto the screen
  Value screen_value() const;       // what the screen holds, for the variable
  void refresh_if_changed();        // display() when the variable moved since last shown

  Window& window_;
  const ControlKind kind_;
  const std::string use_;
  ControlState st_;  // guarded by the window's lock
  BindingPtr binding_;
  std::optional<Value> last_shown_;  // owner thread only
  bool dirty_ = false;  // the user changed the screen since the variable was last shown
};

}  // namespace ui
