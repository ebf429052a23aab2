/*
 * Runs a window as a queue of events that its procedure takes one at a time. accept() hands out
 * queued events first, then turns to thread messages, the timer and the display's input; apply()
 * turns what a person did into control changes and further queued events. Open windows form a
 * stack for each thread, and only the top one may accept. The properties are guarded by mu_, which
 * is released before notify(); the queue has no lock and belongs to the window's own thread. A
 * delivered close takes effect at the next accept(), unless keep_open() cancels it.
 */
#include "platform/ui/window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/proc/thread.h"
#include "platform/rt/text.h"
#include "platform/ui/display.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"

namespace ui {
namespace {

// Atomic because windows may be built on several threads at once. The serial tells one window's
// input from another's, even when both have the same id.
std::atomic<std::uint64_t> next_serial{1};
// The open windows of this thread, the oldest first and the top one last. The pointers are not
// owned: close() takes a window out, and the destructor calls close() so that none is left
// dangling.
thread_local std::vector<Window*> t_windows;

// Drops every '&', so that "&Save" and "Save" match when a choice is given by its label.
std::string plain(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

bool has(const std::vector<int>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool text_kind(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Combo ||
         k == ControlKind::Spin;
}

bool list_kind(ControlKind k) {
  return k == ControlKind::List || k == ControlKind::Tree;
}

// Lists the event kinds that another thread may post by number. take() ignores a message whose
// code gives nullopt here; codes from EventKind::User upwards are handled before this is asked.
std::optional<EventKind> posted_kind(int code) {
  switch (static_cast<EventKind>(code)) {
    case EventKind::Accepted:
    case EventKind::Selected:
    case EventKind::NewSelection:
    case EventKind::Expanded:
    case EventKind::Contracted:
    case EventKind::Marked:
    case EventKind::ScrollUp:
    case EventKind::ScrollDown:
    case EventKind::PageUp:
    case EventKind::PageDown:
    case EventKind::ScrollTop:
    case EventKind::ScrollBottom:
    case EventKind::ScrollDrag:
    case EventKind::AlertKey:
    case EventKind::OpenWindow:
    case EventKind::CloseWindow:
    case EventKind::Resized:
    case EventKind::Timer:
      return static_cast<EventKind>(code);
    default:
      return std::nullopt;
  }
}

}  // namespace

Window::Window(std::string id, std::string caption)
    : id_(std::move(id)), serial_(next_serial.fetch_add(1)), caption_(std::move(caption)) {}

Window::~Window() {
  close();
}

// ---- window properties ----

#define KLLD_WGET(TYPE, NAME, FIELD) \
  TYPE Window::NAME() const {        \
    std::lock_guard lock(mu_);       \
    return FIELD;                    \
  }
// These getters return a copy made under mu_, so the caller can go on using the result after
// another thread has changed the field.
KLLD_WGET(std::string, caption, caption_)
KLLD_WGET(Rect, rect, rect_)
KLLD_WGET(std::string, icon, icon_)
KLLD_WGET(bool, hidden, hidden_)
KLLD_WGET(int, timer, timer_)
KLLD_WGET(int, dock_allowed, dock_allowed_)
KLLD_WGET(int, docked, docked_)
KLLD_WGET(std::vector<int>, alerts, alerts_)
KLLD_WGET(std::string, focus, focus_)
#undef KLLD_WGET

Window& Window::set_caption(std::string caption) {
  {
    std::lock_guard lock(mu_);
    // An unchanged caption returns early, so the display and the observers hear only of real
    // changes.
    if (caption_ == caption) return *this;
    caption_ = std::move(caption);
  }
  notify({"", Prop::Caption});
  return *this;
}

Window& Window::at(std::optional<int> x, std::optional<int> y, std::optional<int> w,
                   std::optional<int> h) {
  {
    std::lock_guard lock(mu_);
    rect_ = Rect{x, y, w, h};
  }
  notify({"", Prop::WindowRect});
  return *this;
}

Window& Window::set_icon(std::string icon) {
  {
    std::lock_guard lock(mu_);
    icon_ = std::move(icon);
  }
  notify({"", Prop::WindowIcon});
  return *this;
}

Window& Window::set_hidden(bool on) {
  {
    std::lock_guard lock(mu_);
    if (hidden_ == on) return *this;
    hidden_ = on;
  }
  notify({"", Prop::WindowHidden});
  return *this;
}

Window& Window::set_timer(int hundredths) {
  {
    std::lock_guard lock(mu_);
    // A negative period becomes 0, which turns the timer off, since accept() fires only for a
    // period above 0.
    timer_ = std::max(0, hundredths);
  }
  // The period is in hundredths of a second, so 250 means 2500 ms. Counting starts again from now,
  // whatever was left of the old period.
  next_tick_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * timer_);
  notify({"", Prop::Timer});
  return *this;
}

Window& Window::set_dock(int allowed, int current) {
  {
    std::lock_guard lock(mu_);
    dock_allowed_ = allowed;
    docked_ = current;
  }
  notify({"", Prop::Dock});
  return *this;
}

Window& Window::alert(int key) {
  std::lock_guard lock(mu_);
  if (!has(alerts_, key)) alerts_.push_back(key);
  return *this;
}

Window& Window::unalert(int key) {
  std::lock_guard lock(mu_);
  alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), key), alerts_.end());
  return *this;
}

// ---- controls ----

Control& Window::add(ControlKind kind, std::string use, std::string text) {
  Control* c;
  {
    std::lock_guard lock(mu_);
    // Names are looked up by their key, so two spellings with the same key count as one name. The
    // test comes before anything is stored, so a refused control leaves the window as it was.
    std::string key = rt::name_key(use);
    if (key.empty() || by_name_.count(key))
      throw std::invalid_argument(
          fmt::format("window {}: the control name '{}' is blank or used already", id_, use));
    // Each control is held by its own unique_ptr, so the pointers in by_name_ and the references
    // handed out stay good when the vector grows.
    controls_.push_back(std::make_unique<Control>(*this, kind, std::move(use), std::move(text)));
    c = controls_.back().get();
    by_name_[key] = c;
  }
  notify({c->use(), Prop::Added});
  return *c;
}

Control* Window::find(std::string_view use) const {
  std::lock_guard lock(mu_);
  auto it = by_name_.find(rt::name_key(use));
  return it == by_name_.end() ? nullptr : it->second;
}

Control& Window::operator[](std::string_view use) const {
  Control* c = find(use);
  if (!c) throw std::invalid_argument(fmt::format("window {} has no control '{}'", id_, use));
  return *c;
}

// Returns a snapshot in the order the controls were added. Callers loop over it without holding
// mu_, so the loop body may lock the window again or add controls.
std::vector<Control*> Window::controls() const {
  std::lock_guard lock(mu_);
  std::vector<Control*> out;
  out.reserve(controls_.size());
  for (auto& c : controls_) out.push_back(c.get());
  return out;
}

// Gives direct children only, in the order they were added. That order is what numbers the radios
// of an option and the tabs of a sheet.
std::vector<Control*> Window::children(std::string_view parent) const {
  std::lock_guard lock(mu_);
  std::vector<Control*> out;
  for (auto& c : controls_)
    if (rt::same_name(c->st_.parent, parent)) out.push_back(c.get());
  return out;
}

// ---- opening and closing ----

bool Window::is_open() const {
  // A window waiting to close still counts as open: it stays on the stack and sends notifications
  // until accept() or close() ends it.
  return state_ == State::Open || state_ == State::ClosePending;
}

// True for an open window with another one below it on the calling thread's stack; the first
// window of a thread is not modal.
bool Window::modal() const {
  auto it = std::find(t_windows.begin(), t_windows.end(), this);
  return it != t_windows.end() && it != t_windows.begin();
}

void Window::open() {
  if (is_open()) return;
  thread_ = proc::thread_number();
  display_ = &ui::display();
  // The state is not Open yet, so notify() returns at once for whatever these calls change, and
  // the display first meets the controls in window_opened().
  for (Control* c : controls()) c->display();  // shown with their values from the start
  // Clears whatever was queued before opening, so that OpenWindow is the first event the procedure
  // gets.
  queue_.clear();
  force_close_ = false;
  first_focus_ = false;
  state_ = State::Open;
  t_windows.push_back(this);
  next_tick_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * timer());
  queue(Event{EventKind::OpenWindow});
  display_->window_opened(*this);
}

void Window::close() {
  if (!is_open()) return;
  // The state changes first, so a nested or repeated close() returns at the top. The window has
  // also left the stack by the time the display is told. As t_windows is per thread, this must run
  // on the thread that opened the window, or the entry stays behind.
  state_ = State::Closed;
  queue_.clear();
  t_windows.erase(std::remove(t_windows.begin(), t_windows.end(), this), t_windows.end());
  display_->window_closed(*this);
}

// Cancels a close that accept() or poll() has already delivered, so it has to be called before the
// next accept(). It does nothing when force_close_ is set.
void Window::keep_open() {
  if (state_ == State::ClosePending && !force_close_) state_ = State::Open;
}

void Window::post(EventKind kind, std::string control) {
  Event e;
  e.kind = kind;
  e.control = std::move(control);
  // Replaces the name by the control's own spelling, so the procedure can compare it directly. A
  // name that matches no control is passed on as given.
  if (Control* c = find(e.control)) e.control = c->use();
  queue(std::move(e));
}

void Window::post_user(int code) {
  Event e;
  e.kind = EventKind::User;
  e.code = code;
  e.from = proc::thread_number();
  queue(std::move(e));
}

void Window::queue(Event e) {
  queue_.push_back(std::move(e));
}

// ---- the loop ----

std::optional<Event> Window::accept() {
  using clock = std::chrono::steady_clock;
  if (!is_open()) return std::nullopt;
  if (proc::thread_number() != thread_)
    throw std::logic_error(fmt::format("window {}: accept() off its own thread", id_));
  // While a modal window is open, only that window may take events; the ones below it must wait
  // until it closes.
  if (top_window() != this)
    throw std::logic_error(fmt::format("window {}: accept() under a modal window", id_));
  // The procedure has had its CloseWindow event and did not call keep_open(), so the window closes
  // now and nullopt ends the caller's loop.
  if (state_ == State::ClosePending) {
    close();
    return std::nullopt;
  }
  // Runs on every call, so values the procedure changed while handling the last event are picked
  // up before the next wait.
  for (Control* c : controls()) c->refresh_if_changed();
  if (!first_focus_) focus_first_input();

  for (;;) {
    // Queued events go out before new work is taken in. One input may queue several, such as
    // Selected and then Accepted, and the procedure sees them all before the next input is
    // applied.
    if (!queue_.empty()) {
      Event e = std::move(queue_.front());
      queue_.pop_front();
      if (e.kind == EventKind::CloseWindow) state_ = State::ClosePending;
      display_->delivered(*this, e);
      return e;
    }
    if (auto m = proc::receive()) {
      take(std::move(*m));
      continue;
    }
    auto now = clock::now();
    int period = timer();
    if (period > 0 && now >= next_tick_) {
      // Counts from now and not from the missed time, so a slow procedure gets one Timer event and
      // no burst. With a period of 100 and a delay of 3.5 seconds, one tick comes and the next is
      // due a second later.
      next_tick_ = now + std::chrono::milliseconds(10 * period);
      queue(Event{EventKind::Timer});
      continue;
    }
    if (auto in = display_->next_input(*this)) {
      // Stamps the input with this window's serial. It is applied directly, and a refusal goes
      // back to the display while the procedure hears nothing of it.
      in->window = serial_;
      std::string why = apply(*in);
      if (!why.empty()) display_->rejected(*this, *in, why);
      continue;
    }
    // Nothing to do now: wait for another thread, the timer, or the end of the display's patience.
    auto patience = display_->idle_timeout();
    // A patience of a year or more means no limit. Using the maximum directly avoids adding a huge
    // duration to now, which could overflow.
    auto idle_at =
        patience >= std::chrono::hours(24 * 365) ? clock::time_point::max() : now + patience;
    auto until = idle_at;
    // Wakes at the earlier of the two times: with 60 seconds of patience and a tick due in 2, the
    // wait ends after 2.
    if (period > 0) until = std::min(until, next_tick_);
    if (auto m = proc::receive_until(until)) {
      take(std::move(*m));
      continue;
    }
    if (clock::now() < idle_at) continue;  // the timer is due
    if (!display_->idle(*this)) {
      // The display has given up waiting, so the close is forced: keep_open() cannot cancel it,
      // and a procedure that keeps refusing to close cannot loop for ever.
      force_close_ = true;
      queue(Event{EventKind::CloseWindow});
    }
  }
}

// Never waits: it takes a queued event, or whatever waiting messages bring in. It does not fire
// the timer or ask the display for input, and where accept() would throw it returns nullopt.
std::optional<Event> Window::poll() {
  if (state_ != State::Open || proc::thread_number() != thread_ || top_window() != this)
    return std::nullopt;
  // Messages are read only when the queue is empty, so events already queued keep their place
  // ahead of them.
  if (queue_.empty())
    while (auto m = proc::receive()) take(std::move(*m));
  if (queue_.empty()) return std::nullopt;
  Event e = std::move(queue_.front());
  queue_.pop_front();
  if (e.kind == EventKind::CloseWindow) state_ = State::ClosePending;
  display_->delivered(*this, e);
  return e;
}

void Window::take(proc::Message m) {
  using Kind = proc::Message::Kind;
  Event e;
  e.from = m.from;
  switch (m.kind) {
    case Kind::Event:
      // Codes from EventKind::User upwards all become the one kind User, with the full number kept
      // in e.code.
      if (m.event >= static_cast<int>(EventKind::User)) {
        e.kind = EventKind::User;
        e.code = m.event;
      } else if (auto k = posted_kind(m.event)) {
        e.kind = *k;
      } else {
        return;
      }
      e.control = m.control;
      if (Control* c = find(e.control)) e.control = c->use();
      // A close posted as a message is a request, so the procedure may answer it with keep_open().
      if (e.kind == EventKind::CloseWindow) force_close_ = false;
      queue(std::move(e));
      break;
    case Kind::Notify:
      e.kind = EventKind::Notify;
      e.code = m.code;
      e.param = m.param;
      queue(std::move(e));
      break;
    case Kind::Data:
      // Input sent through deliver() arrives here. Data of any other type is ignored.
      if (auto* in = std::any_cast<Input>(&m.data)) {
        if (in->window != serial_) return;  // for a window no longer on top: stale
        std::string why = apply(*in);
        if (!why.empty()) display_->rejected(*this, *in, why);
      }
      break;
  }
}

// ---- display and update ----

void Window::display() {
  for (Control* c : controls()) c->display();
}

void Window::display(std::string_view use) {
  (*this)[use].display();
}

void Window::update() {
  for (Control* c : controls()) c->update();
}

void Window::update(std::string_view use) {
  (*this)[use].update();
}

// Queues Selected even when the control has the focus already, unlike focus_to(), which then does
// nothing. An unknown name throws.
void Window::select(std::string_view use) {
  Control& c = (*this)[use];
  {
    std::lock_guard lock(mu_);
    focus_ = c.use();
  }
  notify({"", Prop::Focus});
  queue(Event{EventKind::Selected, c.use()});
}

void Window::focus_to(Control& c) {
  {
    std::lock_guard lock(mu_);
    if (focus_ == c.use()) return;
    focus_ = c.use();
  }
  notify({"", Prop::Focus});
  queue(Event{EventKind::Selected, c.use()});
}

// ---- change notifications ----

int Window::observe(std::function<void(Window&, const Change&)> fn) {
  // The returned number is the one to give to unobserve(); mu_ covers both the insertion and the
  // increment, so two threads cannot get the same one.
  std::lock_guard lock(mu_);
  observers_[next_observer_] = std::move(fn);
  return next_observer_++;
}

void Window::unobserve(int id) {
  std::lock_guard lock(mu_);
  observers_.erase(id);
}

void Window::notify(const Change& c) {
  // Changes made while the window is closed are not reported, and display_ is set only by open(),
  // so this test also guards its use below.
  if (!is_open()) return;
  std::vector<std::function<void(Window&, const Change&)>> observers;
  {
    std::lock_guard lock(mu_);
    // The functions are copied so that they can run without mu_, and an observer may then call
    // observe() or unobserve() itself. One removed during the round still gets the current change.
    for (auto& [id, fn] : observers_) observers.push_back(fn);
  }
  display_->changed(*this, c);
  for (auto& fn : observers) fn(*this, c);
}

// ---- what the user did ----

namespace {

bool takes_input(ControlKind k) {
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropList:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::List:
    case ControlKind::Tree:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Once the window takes events, what a person types goes to a field: the one the procedure
// chose, else the first that takes input.
void Window::focus_first_input() {
  // Set before the search, so it is tried once for each opening even when no control qualifies.
  // Unlike focus_to(), this queues no Selected event.
  first_focus_ = true;
  if (!focus().empty()) return;
  for (Control* c : controls())
    if (takes_input(c->kind()) && !c->read_only() && reachable(*c).empty()) {
      {
        std::lock_guard lock(mu_);
        focus_ = c->use();
      }
      notify({"", Prop::Focus});
      return;
    }
}

// Returns an empty string when a person can get at the control, else the reason. It walks from the
// control outwards through its parents and names the nearest one that is hidden or disabled.
std::string Window::reachable(const Control& c) const {
  if (hidden()) return fmt::format("the window {} is hidden", id_);
  // find() below locks mu_ again on the same thread, so mu_ has to be a recursive mutex.
  std::lock_guard lock(mu_);
  const Control* x = &c;
  // The limit of 32 levels ends the walk if parents refer to each other in a circle. A parent name
  // that matches no control ends it too.
  for (int depth = 0; x && depth < 32; ++depth) {
    const ControlState& s = x->st_;
    const char* what = s.hidden ? "hidden" : s.disabled ? "disabled" : nullptr;
    if (what) {
      if (x == &c) return fmt::format("{} is {}", c.use(), what);
      return fmt::format("{} sits on {}, which is {}", c.use(), x->use(), what);
    }
    if (s.parent.empty()) break;
    x = find(s.parent);
  }
  return {};
}

// Finds a radio by its label or name when text is given, else by its number from 1 among the
// radios alone; other children are not counted. It does not test whether the radio can be reached,
// which apply() does afterwards.
Control* Window::option_radio(Control& option, const Input& in, std::string& why) {
  int i = 0;
  for (Control* r : children(option.use())) {
    if (r->kind() != ControlKind::Radio) continue;
    ++i;
    bool match =
        in.text.empty() ? i == in.index : plain(r->text()) == plain(in.text) || r->use() == in.text;
    if (match) return r;
  }
  why = in.text.empty() ? fmt::format("{} has no radio {}", option.use(), in.index)
                        : fmt::format("{} has no radio \"{}\"", option.use(), in.text);
  return nullptr;
}

int Window::tab_number(Control& sheet, const Input& in, std::string& why) {
  int i = 0;
  for (Control* t : children(sheet.use())) {
    if (t->kind() != ControlKind::Tab) continue;
    // Tabs that cannot be reached are counted too, so the numbers stay fixed: with the second of
    // three tabs disabled, the third is still 3.
    ++i;
    bool match =
        in.text.empty() ? i == in.index : plain(t->text()) == plain(in.text) || t->use() == in.text;
    if (!match) continue;
    // A match that cannot be reached gives 0 with the reason in why, so the caller needs to test
    // only for 0.
    why = reachable(*t);
    return why.empty() ? i : 0;
  }
  why = in.text.empty() ? fmt::format("{} has no tab {}", sheet.use(), in.index)
                        : fmt::format("{} has no tab \"{}\"", sheet.use(), in.text);
  return 0;
}

// Carries out one input and returns an empty string, or returns why it was refused. Closing,
// resizing and keys are handled first because they need no named control; the rest needs a control
// that exists and can be reached.
std::string Window::apply(const Input& in) {
  using K = Input::Kind;
  switch (in.kind) {
    case K::Close:
      // An input with on set asks to close and may be refused by the procedure; without it the
      // close is forced.
      if (!in.on) force_close_ = true;
      queue(Event{EventKind::CloseWindow});
      return {};
    case K::Resize: {
      {
        std::lock_guard lock(mu_);
        rect_.w = in.w;
        rect_.h = in.h;
      }
      notify({"", Prop::WindowRect});
      queue(Event{EventKind::Resized});
      return {};
    }
    case K::Key:
      return apply_key(in);
    default:
      break;
  }

  Control* c = find(in.control);
  if (!c) return fmt::format("window {} has no control {}", id_, in.control);
  if (std::string why = reachable(*c); !why.empty()) return why;
  ControlKind kind = c->kind();
  // The shared end of every input that settles a value. The focus moves first, so Selected is
  // queued ahead of Accepted, and the variable is written before the procedure can see Accepted.
  auto accepted = [&](Control& x) {
    x.dirty_ = true;
    focus_to(x);
    // Text that cannot go into the variable is refused where it was typed: the focus stays,
    // the variable keeps its value and the procedure is told nothing.
    if (auto problem = x.screen_problem()) {
      // The input still counts as handled, so apply() returns no reason and the display is not
      // told of a rejection as well.
      message(*problem, "Revise", Icon::Exclamation);
      return;
    }
    x.update();
    queue(Event{EventKind::Accepted, x.use()});
  };

  switch (in.kind) {
    case K::Type: {
      if (!text_kind(kind))
        return fmt::format("{} is a {}: nothing can be typed into it", c->use(), kind_name(kind));
      if (c->read_only()) return fmt::format("{} is read-only", c->use());
      c->change(Prop::Screen, [&](ControlState& s) {
        s.screen = in.text;
        if (kind == ControlKind::Combo) {
          // Keeps the combo's selection in step with its text: 0 when the text is no entry, else
          // the entry's number from 1. With entries "A" and "B", typing "B" selects 2. If an entry
          // is repeated, the last one wins.
          s.selected = 0;
          for (size_t i = 0; i < s.entries.size(); ++i)
            if (s.entries[i].text == in.text) s.selected = static_cast<int>(i) + 1;
        }
        return true;
      });
      c->dirty_ = true;
      // Typing alone changes only the screen text; with on set the text is also checked and
      // written to the variable.
      if (in.on) accepted(*c);
      return {};
    }
    case K::Choose: {
      if (kind == ControlKind::DropList || kind == ControlKind::Combo) {
        std::vector<Entry> entries = c->entries();
        int n = in.index;
        // Text takes precedence over the number and finds the first entry with that label. When
        // none matches, n stays 0 and the range test below refuses it.
        if (!in.text.empty()) {
          n = 0;
          for (size_t i = 0; i < entries.size() && !n; ++i)
            if (plain(entries[i].text) == plain(in.text)) n = static_cast<int>(i) + 1;
        }
        if (n < 1 || n > static_cast<int>(entries.size()))
          return in.text.empty() ? fmt::format("{} has no entry {}", c->use(), in.index)
                                 : fmt::format("{} has no entry \"{}\"", c->use(), in.text);
        // The number and the screen text change in one step, so no one sees the new entry number
        // beside the old text.
        c->change(Prop::Selected, [&](ControlState& s) {
          s.selected = n;
          s.screen = entries[n - 1].text;
          return true;
        });
        accepted(*c);
        return {};
      }
      if (kind == ControlKind::Option || kind == ControlKind::Radio) {
        Control* option = kind == ControlKind::Option ? c : find(c->parent());
        if (!option || option->kind() != ControlKind::Option)
          return fmt::format("{} is not in an option group", c->use());
        Input by = in;
        // A radio named without text or number stands for itself, so its own name becomes the text
        // that option_radio() looks for.
        if (kind == ControlKind::Radio && in.text.empty() && in.index == 0) by.text = c->use();
        std::string why;
        Control* radio = option_radio(*option, by, why);
        if (!radio) return why;
        if (why = reachable(*radio); !why.empty()) return why;
        int i = 0, n = 0;
        // Finds the radio's number among the radios of its group, which is the value the option
        // holds. The comma expression counts each radio before comparing it, so numbers start at
        // 1.
        for (Control* r : children(option->use()))
          if (r->kind() == ControlKind::Radio && (++i, r == radio)) n = i;
        option->set_selected(n);
        accepted(*option);
        return {};
      }
      if (kind == ControlKind::Sheet || kind == ControlKind::Tab) {
        Control* sheet = kind == ControlKind::Sheet ? c : find(c->parent());
        if (!sheet || sheet->kind() != ControlKind::Sheet)
          return fmt::format("{} is not on a sheet", c->use());
        Input by = in;
        if (kind == ControlKind::Tab && in.text.empty() && in.index == 0) by.text = c->use();
        std::string why;
        int n = tab_number(*sheet, by, why);
        if (n == 0) return why;
        // Choosing the tab already in front is accepted in silence: nothing is written and no
        // NewSelection is queued.
        if (sheet->selected() != n) {
          sheet->set_selected(n);
          sheet->dirty_ = true;
          sheet->update();
          queue(Event{EventKind::NewSelection, sheet->use()});
        }
        return {};
      }
      // In a list, choosing means picking a row by its number; any text in the input plays no
      // part.
      if (list_kind(kind)) return apply(Input::pick(c->use(), in.index));
      return fmt::format("{} is a {}: nothing can be chosen in it", c->use(), kind_name(kind));
    }
    case K::Check: {
      if (kind != ControlKind::Check) return fmt::format("{} is not a check box", c->use());
      if (c->checked() == in.on)
        return fmt::format("{} is {} already", c->use(), in.on ? "on" : "off");
      c->change(Prop::Checked, [&](ControlState& s) {
        s.checked = in.on;
        return true;
      });
      accepted(*c);
      return {};
    }
    case K::Press:
      switch (kind) {
        case ControlKind::Button:
          queue(Event{EventKind::Accepted, c->use()});
          return {};
        case ControlKind::Check:
          // A press toggles, so the state asked for is the opposite of the present one.
          return apply(Input::check(c->use(), !c->checked()));
        case ControlKind::Radio:
        case ControlKind::Tab: {
          Input by = Input::choose(c->use(), c->use());
          return apply(by);
        }
        default:
          return fmt::format("{} is a {}: it cannot be pressed", c->use(), kind_name(kind));
      }
    case K::Pick:
    case K::Activate: {
      if (!list_kind(kind)) return fmt::format("{} is not a list", c->use());
      ControlState s = c->state();
      int n = in.index;
      if (n < 1 || n > static_cast<int>(s.rows.size()))
        return fmt::format("{} has no row {} (it has {})", c->use(), n, s.rows.size());
      if (kind == ControlKind::Tree && !tree_visible(s.rows)[n - 1])
        return fmt::format("row {} of {} is inside a collapsed node", n, c->use());
      // The focus moves before the row changes, so the procedure gets Selected, then NewSelection
      // and last, for an activation, Accepted.
      focus_to(*c);
      // Picking the current row again writes nothing and queues no NewSelection, but an activation
      // of it still queues Accepted below.
      if (s.selected != n) {
        c->set_selected(n);
        c->dirty_ = true;
        c->update();
        queue(Event{EventKind::NewSelection, c->use()});
      }
      if (in.kind == K::Activate) {
        Event e{EventKind::Accepted, c->use()};
        e.key = key::MouseLeft2;
        queue(std::move(e));
      }
      return {};
    }
    case K::Expand: {
      if (kind != ControlKind::Tree) return fmt::format("{} is not a tree list", c->use());
      ControlState s = c->state();
      int n = in.index;
      if (n < 1 || n > static_cast<int>(s.rows.size()))
        return fmt::format("{} has no row {}", c->use(), n);
      if (!tree_visible(s.rows)[n - 1])
        return fmt::format("row {} of {} is inside a collapsed node", n, c->use());
      int level = std::abs(s.rows[n - 1].level);
      // The absolute level is the depth, and its sign tells open (positive) from closed
      // (negative). A row has children when the next row is deeper: with levels 1, 2, 2, row 1 is
      // a parent and row 3, the last, is not.
      bool parent = n < static_cast<int>(s.rows.size()) && std::abs(s.rows[n].level) > level;
      if (!parent) return fmt::format("row {} of {} has no children", n, c->use());
      if ((s.rows[n - 1].level > 0) == in.on)
        return fmt::format("row {} of {} is {} already", n, c->use(), in.on ? "open" : "closed");
      Row r = s.rows[n - 1];
      // Only the sign changes. Closing a row at level 1 stores -1, and its depth stays the same
      // for the rows around it.
      r.level = in.on ? level : -level;
      c->set_row(n, std::move(r));
      Event e{in.on ? EventKind::Expanded : EventKind::Contracted, c->use()};
      e.row = n;
      queue(std::move(e));
      return {};
    }
    case K::Mark: {
      if (!list_kind(kind)) return fmt::format("{} is not a list", c->use());
      if (mark_column(c->format()) == 0) return fmt::format("{} marks no rows", c->use());
      int n = in.index;
      if (n < 1 || n > c->row_count())
        return fmt::format("{} has no row {} (it has {})", c->use(), n, c->row_count());
      if (c->marked(n) == in.on)
        return fmt::format("row {} of {} is {} already", n, c->use(),
                           in.on ? "marked" : "unmarked");
      // The row marked becomes the list's row, as a click on it makes it.
      if (std::string why = apply(Input::pick(c->use(), n)); !why.empty()) return why;
      c->set_marked(n, in.on);
      Event e{EventKind::Marked, c->use()};
      e.row = n;
      e.param = in.on ? 1 : 0;
      queue(std::move(e));
      return {};
    }
    case K::Focus:
      focus_to(*c);
      return {};
    case K::Scroll: {
      if (!list_kind(kind)) return fmt::format("{} is not a list", c->use());
      // Only queues the event, whose kind comes straight from the input. No row or position
      // changes here, so moving the list is left to whoever handles the event.
      Event e{in.scroll, c->use()};
      e.param = in.index;
      queue(std::move(e));
      return {};
    }
    default:
      return "unknown input";
  }
}

// Tries the meanings of a key in a fixed order: alert keys, buttons with that key, Space on a
// marking list, Enter, then Esc. The first that applies ends the search; a key that means nothing
// gives a reason.
std::string Window::apply_key(const Input& in) {
  Control* target = nullptr;
  if (!in.control.empty()) {
    target = find(in.control);
    if (!target) return fmt::format("window {} has no control {}", id_, in.control);
  } else {
    target = find(focus());
  }
  if (target) {
    if (std::string why = reachable(*target); !why.empty()) return why;
  } else if (hidden()) {
    return fmt::format("the window {} is hidden", id_);
  }
  int k = in.key;
  auto event = [&](EventKind kind, Control* c) {
    Event e{kind, c ? c->use() : std::string()};
    e.key = k;
    queue(std::move(e));
  };
  // An alert key, set on the window or the target, goes to the procedure alone: an alerted Enter
  // presses no default button and an alerted Esc does not close the window.
  if (has(alerts(), k) || (target && has(target->alerts(), k))) {
    event(EventKind::AlertKey, target);
    return {};
  }
  for (Control* c : controls()) {
    if (c->kind() != ControlKind::Button) continue;
    // A button that cannot be reached is passed over, so a later button with the same key can
    // still answer.
    if (c->key() == k && reachable(*c).empty()) {
      queue(Event{EventKind::Accepted, c->use()});
      return {};
    }
  }
  // The space bar sets and clears the mark of a marking list's row.
  if (k == key::Space && target && list_kind(target->kind()) &&
      mark_column(target->format()) != 0) {
    int n = target->selected();
    if (n == 0) return fmt::format("{} has no row selected", target->use());
    return apply(Input::mark(target->use(), n, !target->marked(n)));
  }
  if (k == key::Enter) {
    // A list takes Enter for its own selected row, so the default button is not pressed while a
    // list has the focus.
    if (target && list_kind(target->kind())) {
      if (target->selected() == 0) return fmt::format("{} has no row selected", target->use());
      event(EventKind::Accepted, target);
      return {};
    }
    // Typed text is written to its variable before the default button's Accepted is queued,
    // because the procedure will read the variable when it handles that event.
    if (target && text_kind(target->kind())) target->update();
    for (Control* c : controls()) {
      if (c->kind() == ControlKind::Button && c->is_default()) {
        // The first default button decides: when it cannot be reached, Enter is refused and
        // neither another button nor the field gets Accepted.
        if (std::string why = reachable(*c); !why.empty()) return why;
        queue(Event{EventKind::Accepted, c->use()});
        return {};
      }
    }
    if (target && text_kind(target->kind())) {
      event(EventKind::Accepted, target);
      return {};
    }
  }
  if (k == key::Esc) {
    // A button that answers to Esc is the only way out by Esc: while it cannot be pressed,
    // Esc does nothing.
    for (Control* c : controls())
      if (c->kind() == ControlKind::Button && c->key() == k)
        return fmt::format("Esc belongs to {}: {}", c->use(), reachable(*c));
    queue(Event{EventKind::CloseWindow});
    return {};
  }
  return fmt::format("the key {} does nothing in window {}", key::name(k), id_);
}

// ---- the thread's windows ----

std::vector<Window*> thread_windows() {
  return t_windows;
}

Window* top_window() {
  return t_windows.empty() ? nullptr : t_windows.back();
}

// Hands input to a window from another thread. The serial is set here, so that take() can drop the
// input if a different window is accepting when it arrives.
void deliver(const Window& w, Input in) {
  in.window = w.serial();
  proc::Message m;
  m.kind = proc::Message::Kind::Data;
  m.data = std::move(in);
  proc::send(w.thread(), std::move(m));
}

}  // namespace ui
