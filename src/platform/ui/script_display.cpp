/*
 * Plays a written script against the windows a program opens and keeps an account of what they
 * showed. Opening a window binds it to a plan by serial number; from then on next_input() and the
 * box methods work through that plan's steps with one shared cursor, next_. Answers given on the
 * display itself are tried when the plan's current step does not fit a message or stop box. One
 * mutex guards plans, rules and records, because windows on several threads report here. The first
 * failure sets aborting_, which is never cleared: windows are then told to close and boxes get
 * fixed answers.
 */
#include "platform/ui/script_display.h"

#include <fmt/format.h>

#include "platform/proc/thread.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

// An empty pattern has to be refused first, since find() would see it in every caption. The
// caption part is compared with exact case, unlike the id.
bool matches(std::string_view pattern, std::string_view id, std::string_view caption) {
  if (pattern.empty()) return false;
  return rt::same_name(pattern, id) || caption.find(pattern) != std::string_view::npos;
}

// Lets a script write a line break either way: the text "A|B" is found by the part "A|B" and also
// by "A\nB". An empty part fits every text.
bool has_part(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return true;
  std::string lines = text;
  for (char& c : lines)
    if (c == '|') c = '\n';
  return lines.find(part) != std::string::npos;
}

// Drops the marks of a menu item, so a script may write "Delete" for the item "~&Delete". Whether
// the item is disabled must therefore be read from the raw text.
std::string plain(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '&' && c != '~') out += c;
  return out;
}

// The answer that does least when the script gives none.
int cautious(int buttons) {
  // The order of this list decides, not the values of the buttons: Yes|No gives No, and Ok|Cancel
  // gives Cancel.
  for (int b : {Cancel, No, Abort, Ok})
    if (buttons & b) return b;
  // Keeps the lowest bit set, for boxes with none of the four above: Retry|Ignore is 16 + 32 = 48,
  // and 48 & -48 is 16, Retry. With no buttons at all the result is 0.
  return buttons & -buttons;
}

// What a person reads: alignment blanks around a value are not part of it.
std::string seen_text(std::string_view s) {
  // Only spaces are cut, and only at the ends; tabs and inner blanks stay. A text of nothing but
  // spaces becomes empty.
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::vector<std::string>> cells_of(const Control& list) {
  std::vector<std::vector<std::string>> out;
  int rows = list.row_count();
  // Rows and cells of a list count from 1. The cell count is taken row by row, so the rows of the
  // result may differ in length.
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> cells;
    int n = static_cast<int>(list.row(r).cells.size());
    for (int c = 1; c <= n; ++c) cells.push_back(seen_text(list.cell_text(r, c)));
    out.push_back(std::move(cells));
  }
  return out;
}

bool list_kind(ControlKind k) {
  return k == ControlKind::List || k == ControlKind::Tree;
}

// First half of the keys in Plan::arrived_. It keeps user event 5 apart from notification 5; 0 is
// left free because delivered() uses it for events that no step can wait for.
constexpr int kWaitUser = 1;
constexpr int kWaitNotify = 2;

}  // namespace

// ---- plans ----

std::string ScriptDisplay::Plan::Step::describe() const {
  switch (kind) {
    case Kind::Input:
      // The qualification is needed: inside Step a plain describe would find this member and not
      // the function for inputs.
      return ui::describe(input);
    case Kind::Answer:
      return fmt::format("answer {} to the message with \"{}\"", button_names(number), text);
    case Kind::StopAnswer:
      return fmt::format("answer the stop box with \"{}\"", text);
    case Kind::Popup:
      return fmt::format("choose \"{}\" in a popup menu", text);
    case Kind::File:
      return fmt::format("select the file \"{}\"", text);
    case Kind::WaitUser:
      return fmt::format("wait for user event {}", number);
    case Kind::WaitNotify:
      return fmt::format("wait for notification {}", number);
    case Kind::Expect:
      return fmt::format("expect {} to show \"{}\"", control, text);
    case Kind::Inspect:
      return "inspect the window";
  }
  return "?";
}

// Every builder method ends here and returns the plan itself, which is what lets a script chain
// its steps. The order of the calls is the order in which steps are taken.
ScriptDisplay::Plan& ScriptDisplay::Plan::add(Step s) {
  steps_.push_back(std::move(s));
  return *this;
}

ScriptDisplay::Plan& ScriptDisplay::Plan::add_input(Input in) {
  Step s;
  s.kind = Step::Kind::Input;
  s.input = std::move(in);
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::type(std::string control, std::string text) {
  return add_input(Input::type(std::move(control), std::move(text)));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::choose(std::string control, std::string entry) {
  return add_input(Input::choose(std::move(control), std::move(entry)));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::choose(std::string control, int number) {
  return add_input(Input::choose(std::move(control), number));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::check(std::string control, bool on) {
  return add_input(Input::check(std::move(control), on));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::press(std::string control) {
  return add_input(Input::press(std::move(control)));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::pick(std::string list, int row) {
  return add_input(Input::pick(std::move(list), row));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::double_click(std::string list, int row) {
  return add_input(Input::activate(std::move(list), row));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::mark(std::string list, int row, bool on) {
  return add_input(Input::mark(std::move(list), row, on));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::expand(std::string tree, int row, bool open) {
  return add_input(Input::expand(std::move(tree), row, open));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::key(int key, std::string control) {
  return add_input(Input::press_key(key, std::move(control)));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::resize(int w, int h) {
  return add_input(Input::resize(w, h));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::scroll(std::string list, EventKind how, int thumb) {
  return add_input(Input::scroll_list(std::move(list), how, thumb));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::close() {
  return add_input(Input::close());
}

ScriptDisplay::Plan& ScriptDisplay::Plan::answer(std::string part, int button) {
  Step s;
  s.kind = Step::Kind::Answer;
  s.text = std::move(part);
  s.number = button;
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::stop_answer(std::string part, StopChoice choice) {
  Step s;
  s.kind = Step::Kind::StopAnswer;
  s.text = std::move(part);
  s.choice = choice;
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::popup(std::string item) {
  Step s;
  s.kind = Step::Kind::Popup;
  s.text = std::move(item);
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::file(std::string path) {
  Step s;
  s.kind = Step::Kind::File;
  s.text = std::move(path);
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::wait_user(int code) {
  Step s;
  s.kind = Step::Kind::WaitUser;
  s.number = code;
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::wait_notify(int code) {
  Step s;
  s.kind = Step::Kind::WaitNotify;
  s.number = code;
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::expect(std::string control, std::string shown) {
  Step s;
  s.kind = Step::Kind::Expect;
  s.control = std::move(control);
  s.text = std::move(shown);
  return add(std::move(s));
}

ScriptDisplay::Plan& ScriptDisplay::Plan::inspect(std::function<void(Window&)> fn) {
  Step s;
  s.kind = Step::Kind::Inspect;
  s.fn = std::move(fn);
  return add(std::move(s));
}

// ---- the script ----

ScriptDisplay::Plan& ScriptDisplay::window(std::string id_or_caption) {
  std::lock_guard lock(mu_);
  // A deque keeps references to its elements valid when it grows at the end, so a Plan& handed out
  // earlier survives further calls of window(). Steps are added through that reference without the
  // lock, so a plan must be complete before program threads use the display.
  plans_.push_back(Plan(std::move(id_or_caption)));
  return plans_.back();
}

ScriptDisplay& ScriptDisplay::answer(std::string part, int button, int times) {
  std::lock_guard lock(mu_);
  // GoOn only fills the choice field, which message() does not read; stop_answer() likewise stores
  // 0 as its button.
  answers_.push_back(Rule{std::move(part), button, StopChoice::GoOn, times});
  return *this;
}

ScriptDisplay& ScriptDisplay::stop_answer(std::string part, StopChoice choice, int times) {
  std::lock_guard lock(mu_);
  stop_answers_.push_back(Rule{std::move(part), 0, choice, times});
  return *this;
}

ScriptDisplay& ScriptDisplay::timeout(std::chrono::milliseconds t) {
  std::lock_guard lock(mu_);
  timeout_ = t;
  return *this;
}

ScriptDisplay::Plan* ScriptDisplay::plan_of(std::uint64_t window) {
  // Plans not yet bound hold window_ 0, so without this test a box raised with no window would be
  // given the first unused plan.
  if (window == 0) return nullptr;
  for (Plan& p : plans_)
    if (p.window_ == window) return &p;
  return nullptr;
}

// The caller holds mu_. The pointer leads into a vector and must not be kept past the lock,
// because the next window to open may move the records.
ScriptDisplay::WindowSeen* ScriptDisplay::seen_of(std::uint64_t window) {
  for (auto& [serial, seen] : windows_)
    if (serial == window) return &seen;
  return nullptr;
}

const ScriptDisplay::WindowSeen* ScriptDisplay::find_seen(std::string_view window) const {
  // Searches from the newest record back, so a window opened twice is judged by its last opening.
  // Both captions are tried, so a window that changed its title is found under the old and the new
  // one.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (matches(window, it->second.id, it->second.caption) ||
        matches(window, it->second.id, it->second.last_caption))
      return &it->second;
  return nullptr;
}

// The caller holds mu_, here and in log(); neither may lock it, because the mutex is not
// recursive. Setting aborting_ is what makes the other methods stop following the script.
void ScriptDisplay::fail(std::string what) {
  log_.push_back("FAILED: " + what);
  failures_.push_back(std::move(what));
  aborting_ = true;
}

void ScriptDisplay::log(int thread, std::string line) {
  log_.push_back(fmt::format("[{}] {}", thread, line));
}

// ---- windows ----

void ScriptDisplay::window_opened(Window& w) {
  WindowSeen seen;
  seen.id = w.id();
  seen.caption = seen.last_caption = w.caption();
  seen.thread = w.thread();
  // The starting values are copied before the lock is taken, so a window with long lists does not
  // hold up other threads' boxes meanwhile.
  for (Control* c : w.controls()) {
    seen.values[c->use()].push_back(seen_text(c->shown()));
    if (list_kind(c->kind())) seen.rows[c->use()] = cells_of(*c);
  }
  std::lock_guard lock(mu_);
  log(seen.thread, fmt::format("open window {} \"{}\"", seen.id, seen.caption));
  if (!aborting_) {
    Plan* plan = nullptr;
    // A bound plan keeps its serial after the window closes and is not used again. With two plans
    // for the same id, the first serves the first opening and the second the next one.
    for (Plan& p : plans_)
      if (p.window_ == 0 && matches(p.match_, seen.id, seen.caption)) {
        plan = &p;
        break;
      }
    if (plan) {
      plan->window_ = w.serial();
      plan->window_id_ = seen.id;
    } else {
      fail(fmt::format("window {} \"{}\" opened on thread {}, but the script does not expect it",
                       seen.id, seen.caption, seen.thread));
    }
  }
  // The record is stored even when no plan fitted or the script is aborting, so the account still
  // shows the window. The move comes last because the messages above read seen.
  windows_.emplace_back(w.serial(), std::move(seen));
}

void ScriptDisplay::window_closed(Window& w) {
  std::string caption = w.caption();
  std::lock_guard lock(mu_);
  if (WindowSeen* seen = seen_of(w.serial())) {
    seen->closed = true;
    seen->last_caption = caption;
  }
  log(w.thread(), fmt::format("close window {}", w.id()));
}

void ScriptDisplay::changed(Window& w, const Change& c) {
  // An empty control name means the window itself changed; of those changes only the caption is
  // recorded.
  if (c.control.empty()) {
    if (c.prop != Prop::Caption) return;
    std::string caption = w.caption();
    std::lock_guard lock(mu_);
    if (WindowSeen* seen = seen_of(w.serial())) seen->last_caption = caption;
    return;
  }
  Control* ctl = w.find(c.control);
  if (!ctl) return;
  bool rows = c.prop == Prop::Rows || c.prop == Prop::Row || c.prop == Prop::Format;
  // The whole grid is copied again for a change to even one row, and it replaces the earlier copy:
  // rows keep the latest state only, while values below keep a history.
  if (rows && list_kind(ctl->kind())) {
    auto cells = cells_of(*ctl);
    std::lock_guard lock(mu_);
    if (WindowSeen* seen = seen_of(w.serial())) seen->rows[ctl->use()] = std::move(cells);
    return;
  }
  switch (c.prop) {
    case Prop::Screen:
    case Prop::Checked:
    case Prop::Selected:
    case Prop::Text:
    case Prop::Progress:
    case Prop::File:
    case Prop::Added:
      break;
    default:
      return;
  }
  std::string value = seen_text(ctl->shown());
  std::lock_guard lock(mu_);
  WindowSeen* seen = seen_of(w.serial());
  if (!seen) return;
  // Indexing creates an empty history for a control that was not there when the window opened,
  // such as one reported with Prop::Added.
  auto& history = seen->values[ctl->use()];
  // A repeat of the last value is not stored again, but a return to an older one is: A, A, B, A is
  // kept as A, B, A.
  if (history.empty() || history.back() != value) history.push_back(std::move(value));
}

std::optional<Input> ScriptDisplay::next_input(Window& w) {
  // Expect, inspect and waits already met give no input, so they are used up here and the loop
  // goes on to the next step. Each pass takes the lock afresh and tests aborting_ again, which is
  // how a failed expect leads to a forced close.
  for (;;) {
    std::unique_lock lock(mu_);
    if (aborting_) return Input::close(true);
    Plan* p = plan_of(w.serial());
    if (!p) return Input::close(true);
    // A plan has to end with a step that makes the window close; one that asks for input again
    // after its last step is a failure.
    if (p->next_ >= p->steps_.size()) {
      fail(fmt::format("window {} waits for input after the script's last step", w.id()));
      return Input::close(true);
    }
    Plan::Step& s = p->steps_[p->next_];
    using K = Plan::Step::Kind;
    switch (s.kind) {
      case K::Input:
        ++p->next_;
        log(w.thread(), "  " + s.describe());
        return s.input;
      case K::Expect: {
        ++p->next_;
        // The step is copied and the lock released before the control is asked for its text; the
        // lock is taken again because fail() needs it.
        Plan::Step step = s;
        lock.unlock();
        Control* c = w.find(step.control);
        std::string got = c ? seen_text(c->shown()) : std::string();
        lock.lock();
        if (!c)
          fail(fmt::format("window {}: {}: there is no such control", w.id(), step.describe()));
        else if (got != seen_text(step.text))
          fail(fmt::format("window {}: {}, but it shows \"{}\"", w.id(), step.describe(), got));
        continue;
      }
      case K::Inspect: {
        // The cursor moves before fn runs, so a box that fn brings up over this window meets the
        // step after this one. The lock must be off by then, since fn may call methods of this
        // display that take it.
        ++p->next_;
        auto fn = s.fn;
        lock.unlock();
        if (fn) fn(w);
        continue;
      }
      case K::WaitUser:
      case K::WaitNotify: {
        auto key = std::make_pair(s.kind == K::WaitUser ? kWaitUser : kWaitNotify, s.number);
        auto it = p->arrived_.find(key);
        // No input for now, and the step stays current: delivered() moves past it when the event
        // comes, or idle() reports it as a failure.
        if (it == p->arrived_.end()) return std::nullopt;
        // Erasing by iterator removes one arrival only. If code 5 came twice, two waits for 5 are
        // met; erasing by key would lose the second.
        p->arrived_.erase(it);
        ++p->next_;
        continue;
      }
      // The steps left are those for message, stop box, popup and file selection. The window asks
      // for input while one is still due, so that box did not come in its turn.
      default:
        fail(fmt::format("window {} waits for input, but the script expects first: {}", w.id(),
                         s.describe()));
        return Input::close(true);
    }
  }
}

void ScriptDisplay::rejected(Window& w, const Input& in, const std::string& why) {
  std::lock_guard lock(mu_);
  // Once aborting, a refused close is a consequence of the first failure and is not listed as
  // another. Any other refused input still counts.
  if (aborting_ && in.kind == Input::Kind::Close) return;
  fail(fmt::format("window {}: cannot {}: {}", w.id(), describe(in), why));
}

void ScriptDisplay::delivered(Window& w, const Event& e) {
  std::lock_guard lock(mu_);
  log(w.thread(), "    event " + describe(e));
  int kind = e.kind == EventKind::User ? kWaitUser : e.kind == EventKind::Notify ? kWaitNotify : 0;
  if (kind == 0) return;
  Plan* p = plan_of(w.serial());
  if (!p) return;
  if (p->next_ < p->steps_.size()) {
    const Plan::Step& s = p->steps_[p->next_];
    bool waiting = (s.kind == Plan::Step::Kind::WaitUser && kind == kWaitUser) ||
                   (s.kind == Plan::Step::Kind::WaitNotify && kind == kWaitNotify);
    // An event that meets the current wait moves the cursor and is not stored, otherwise it would
    // also satisfy a later wait. With wait_user(3) current, event 4 is stored and event 3 ends the
    // step; a following wait_user(4) is then met at once.
    if (waiting && s.number == e.code) {
      ++p->next_;
      return;
    }
  }
  p->arrived_.insert({kind, e.code});
}

std::chrono::milliseconds ScriptDisplay::idle_timeout() const {
  std::lock_guard lock(mu_);
  return timeout_;
}

// Time ran out with nothing arriving. The failure names the step the window stood at, or "input"
// when it has no plan or no step left, and sets aborting_ so that the next call of next_input()
// closes the window.
bool ScriptDisplay::idle(Window& w) {
  std::lock_guard lock(mu_);
  if (aborting_) return false;
  Plan* p = plan_of(w.serial());
  std::string step = p && p->next_ < p->steps_.size() ? p->steps_[p->next_].describe() : "input";
  fail(fmt::format("window {} waited {} ms at \"{}\", and nothing came", w.id(), timeout_.count(),
                   step));
  return false;
}

// ---- boxes ----

int ScriptDisplay::message(const MessageRequest& m) {
  std::lock_guard lock(mu_);
  std::string what = fmt::format("message \"{}\" caption \"{}\" icon {} buttons {}", m.text,
                                 m.caption, icon_name(m.icon), button_names(m.buttons));
  int answer = 0;
  if (!aborting_) {
    Plan* p = plan_of(m.window);
    // Only the current step can answer. An answer step further down the plan is not looked for, so
    // a message that comes too early falls to the general rules.
    if (p && p->next_ < p->steps_.size()) {
      const Plan::Step& s = p->steps_[p->next_];
      if (s.kind == Plan::Step::Kind::Answer && has_part(m.text, s.text)) {
        answer = s.number;
        ++p->next_;
      }
    }
    // The rules are tried in the order they were given, passing over those used up. Two rules with
    // the same part thus answer the first and the second such message.
    if (!answer)
      for (Rule& r : answers_)
        if ((r.times == 0 || r.used < r.times) && has_part(m.text, r.part)) {
          answer = r.button;
          ++r.used;
          break;
        }
    if (!answer)
      fail(fmt::format("unexpected {} on thread {}{}", what, m.thread,
                       m.window_id.empty() ? "" : " over window " + m.window_id));
    else if (!(answer & m.buttons)) {
      // The scripted button must be on the box. Ok to a Yes|No box is 1 & 6 = 0: that is recorded
      // as a failure, and the answer falls back to No below.
      fail(fmt::format("the script answers {} to the {}", button_names(answer), what));
      answer = 0;
    }
  }
  if (!answer) answer = cautious(m.buttons);
  log(m.thread, fmt::format("{} -> {}", what, button_names(answer)));
  messages_.push_back({m, answer});
  return answer;
}

StopChoice ScriptDisplay::stop_box(const StopRequest& s) {
  std::lock_guard lock(mu_);
  std::string what = fmt::format("stop box \"{}\" statement \"{}\"", s.text, s.statement);
  // An optional is needed here, where message() can use 0 for no answer yet, because GoOn is a
  // real choice and has the value 0.
  std::optional<StopChoice> choice;
  if (!aborting_) {
    Plan* p = plan_of(s.window);
    if (p && p->next_ < p->steps_.size()) {
      const Plan::Step& step = p->steps_[p->next_];
      if (step.kind == Plan::Step::Kind::StopAnswer && has_part(s.text, step.text)) {
        choice = step.choice;
        ++p->next_;
      }
    }
    if (!choice)
      for (Rule& r : stop_answers_)
        if ((r.times == 0 || r.used < r.times) && has_part(s.text, r.part)) {
          choice = r.choice;
          ++r.used;
          break;
        }
    if (!choice) fail(fmt::format("unexpected {} on thread {}", what, s.thread));
  }
  StopChoice c = choice.value_or(StopChoice::EndRun);
  // Indexed by the value of StopChoice, so the order must follow that enum, and a new choice needs
  // a name here.
  static const char* names[] = {"go on", "end the program", "end the run"};
  log(s.thread, fmt::format("{} -> {}", what, names[static_cast<int>(c)]));
  stops_.push_back({s, c});
  return c;
}

int ScriptDisplay::popup(const PopupRequest& req) {
  std::lock_guard lock(mu_);
  std::string items;
  for (const auto& i : req.items) items += (items.empty() ? "" : "|") + i;
  if (aborting_) return 0;
  Plan* p = plan_of(req.window);
  // Popup menus are answered by the plan's current step alone; there are no general rules for them
  // as there are for messages. A menu raised with no window is therefore a failure.
  if (!p || p->next_ >= p->steps_.size() || p->steps_[p->next_].kind != Plan::Step::Kind::Popup) {
    fail(fmt::format("unexpected popup menu \"{}\" on thread {}", items, req.thread));
    return 0;
  }
  const std::string& want = p->steps_[p->next_].text;
  ++p->next_;
  int n = 0;
  // Separators are skipped but disabled items count. In "Open|-|~Delete|Close" the item Close is
  // number 3, while asking for Delete is a failure because its raw text starts with '~'.
  for (const auto& item : req.items) {
    if (item == "-") continue;
    ++n;
    if (plain(item) == plain(want)) {
      if (!item.empty() && item[0] == '~') {
        fail(fmt::format("popup menu \"{}\": \"{}\" is disabled", items, want));
        return 0;
      }
      log(req.thread, fmt::format("popup \"{}\" -> {}", items, want));
      return n;
    }
  }
  fail(fmt::format("popup menu \"{}\" has no item \"{}\"", items, want));
  return 0;
}

bool ScriptDisplay::select_file(FileRequest& f) {
  std::lock_guard lock(mu_);
  if (aborting_) return false;
  Plan* p = plan_of(f.window);
  if (!p || p->next_ >= p->steps_.size() || p->steps_[p->next_].kind != Plan::Step::Kind::File) {
    fail(fmt::format("unexpected file selection \"{}\" on thread {}", f.title, f.thread));
    return false;
  }
  std::string path = p->steps_[p->next_].text;
  ++p->next_;
  log(f.thread, fmt::format("file selection \"{}\" -> \"{}\"", f.title, path));
  // The step is already used up and logged when an empty path cancels, and f.file keeps the
  // proposed name. A path that is given is passed on without checking that such a file exists.
  if (path.empty()) return false;
  f.file = path;
  return true;
}

// Needs no step in the script and is recorded even while aborting; a test checks it afterwards
// through texts_shown().
bool ScriptDisplay::show_text(const TextRequest& t) {
  std::lock_guard lock(mu_);
  log(t.thread, fmt::format("text window \"{}\" of \"{}\"", t.title, t.file));
  texts_shown_.push_back(t);
  return true;
}

void ScriptDisplay::set_clipboard(const std::string& text) {
  // The base class is called before the lock is taken. The history then gets every text set,
  // repeats included.
  Display::set_clipboard(text);
  std::lock_guard lock(mu_);
  clipboard_history_.push_back(text);
}

void ScriptDisplay::file_opened(const std::string& file) {
  std::lock_guard lock(mu_);
  // Only the file name is passed in, so the number in the log is that of the calling thread.
  log(proc::thread_number(), fmt::format("open file \"{}\"", file));
  files_opened_.push_back(file);
}

// ---- the account ----

std::vector<ScriptDisplay::WindowSeen> ScriptDisplay::windows() const {
  // This and the getters below return copies made under the lock, so a test may hold and read them
  // while program threads go on recording.
  std::lock_guard lock(mu_);
  std::vector<WindowSeen> out;
  for (const auto& [serial, seen] : windows_) out.push_back(seen);
  return out;
}

std::vector<ScriptDisplay::MessageSeen> ScriptDisplay::messages() const {
  std::lock_guard lock(mu_);
  return messages_;
}

std::vector<ScriptDisplay::StopSeen> ScriptDisplay::stops() const {
  std::lock_guard lock(mu_);
  return stops_;
}

std::vector<std::string> ScriptDisplay::clipboard_history() const {
  std::lock_guard lock(mu_);
  return clipboard_history_;
}

std::vector<std::string> ScriptDisplay::files_opened() const {
  std::lock_guard lock(mu_);
  return files_opened_;
}

std::vector<TextRequest> ScriptDisplay::texts_shown() const {
  std::lock_guard lock(mu_);
  return texts_shown_;
}

std::vector<std::string> ScriptDisplay::shown(std::string_view window,
                                              std::string_view control) const {
  std::lock_guard lock(mu_);
  const WindowSeen* seen = find_seen(window);
  if (!seen) return {};
  // Only the one opening that find_seen() chose is searched. If it has no such control the result
  // is empty, even when an earlier opening had one.
  for (const auto& [use, values] : seen->values)
    if (rt::same_name(use, control)) return values;
  return {};
}

std::string ScriptDisplay::last_shown(std::string_view window, std::string_view control) const {
  // Takes no lock of its own, because shown() does and the mutex cannot be taken twice. No values
  // at all and a last value that is blank both give an empty string.
  auto values = shown(window, control);
  return values.empty() ? std::string() : values.back();
}

std::vector<std::vector<std::string>> ScriptDisplay::rows_shown(std::string_view window,
                                                                std::string_view list) const {
  std::lock_guard lock(mu_);
  const WindowSeen* seen = find_seen(window);
  if (!seen) return {};
  for (const auto& [use, rows] : seen->rows)
    if (rt::same_name(use, list)) return rows;
  return {};
}

// The caller holds mu_. Steps a running window has not reached yet are listed too, so the result
// is final only when the procedure's threads have ended.
std::vector<std::string> ScriptDisplay::unfinished() const {
  std::vector<std::string> out;
  for (const Plan& p : plans_) {
    if (p.window_ == 0) {
      out.push_back(fmt::format("window \"{}\" never opened", p.match_));
    } else if (p.next_ < p.steps_.size()) {
      // The step number is counted from 1 for the reader: next_ 0 is reported as step 1.
      out.push_back(fmt::format("window {} left step {} undone: {}", p.window_id_, p.next_ + 1,
                                p.steps_[p.next_].describe()));
    }
  }
  // A rule with times 0 may go unused without complaint, as it sets no number of boxes to wait
  // for.
  for (const Rule& r : answers_)
    if (r.times != 0 && r.used < r.times)
      out.push_back(fmt::format("the message with \"{}\" never appeared", r.part));
  for (const Rule& r : stop_answers_)
    if (r.times != 0 && r.used < r.times)
      out.push_back(fmt::format("the stop box with \"{}\" never appeared", r.part));
  return out;
}

std::vector<std::string> ScriptDisplay::failures() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out = failures_;
  // Recorded failures come first, so the one that stopped the script stands ahead of the steps
  // left undone because of it.
  for (auto& u : unfinished()) out.push_back(std::move(u));
  return out;
}

bool ScriptDisplay::ok() const {
  return failures().empty();
}

std::string ScriptDisplay::report() const {
  // Has to come before the lock, since failures() takes the same mutex and would deadlock after
  // it.
  auto problems = failures();
  std::lock_guard lock(mu_);
  std::string out;
  if (problems.empty()) {
    out = "The script ran as written.\n";
  } else {
    out = "The script failed:\n";
    for (const auto& p : problems) out += "  - " + p + "\n";
  }
  out += "What happened:\n";
  for (const auto& line : log_) out += "  " + line + "\n";
  return out;
}

}  // namespace ui
