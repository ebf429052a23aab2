/*
 * Wraps message boxes, stop boxes, popups, file choice, text windows, the clipboard and the wait
 * cursor as plain functions. The box functions fill a request, stamp it with the calling thread
 * and its top window, pass it to the current display and check or translate the answer. A stop can
 * return, end an item of a run or throw Stopped. The end hook is shared by the process under a
 * mutex, while the wait cursor's depth belongs to each thread.
 */
#include "platform/ui/message.h"

#include <bit>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/proc/run_item.h"
#include "platform/proc/thread.h"
#include "platform/ui/display.h"
#include "platform/ui/run_log_display.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

std::mutex end_mu;
std::function<void()> end_hook;
std::once_flag end_once;
thread_local int wait_depth = 0;

// Without a top window the window fields keep their defaults. The requires test lets request types
// that have no window_id use the same function.
template <class R>
void from_here(R& r) {
  r.thread = proc::thread_number();
  if (Window* w = top_window()) {
    r.window = w->serial();
    if constexpr (requires { r.window_id; }) r.window_id = w->id();
  }
}

int lowest_button(int buttons) {
  // In two's complement this keeps the lowest set bit: 6 (binary 110) gives 2. Zero gives zero, so
  // message() makes sure that some button is set first.
  return buttons & -buttons;
}

}  // namespace

std::string_view icon_name(Icon icon) {
  switch (icon) {
    case Icon::None:
      return "none";
    case Icon::Information:
      return "information";
    case Icon::Question:
      return "question";
    case Icon::Exclamation:
      return "exclamation";
    case Icon::Hand:
      return "hand";
  }
  return "?";
}

std::string button_names(int buttons) {
  static const std::pair<int, const char*> names[] = {
      {Ok, "Ok"},       {Yes, "Yes"},       {No, "No"},         {Abort, "Abort"},
      {Retry, "Retry"}, {Ignore, "Ignore"}, {Cancel, "Cancel"}, {Help, "Help"}};
  std::string out;
  for (auto [b, name] : names)
    if (buttons & b) out += (out.empty() ? "" : "|") + std::string(name);
  return out;
}

std::string MessageRequest::lines() const {
  std::string out = text;
  for (char& c : out)
    if (c == '|') c = '\n';
  return out;
}

int message(std::string_view text, std::string_view caption, Icon icon, int buttons,
            int default_button) {
  buttons &= 0xFF;
  if (buttons == 0) buttons = Ok;
  // The default must be exactly one bit and one of the offered buttons; 0, a combination or a
  // button not shown falls back to the lowest one offered.
  if (std::popcount(static_cast<unsigned>(default_button)) != 1 || !(default_button & buttons))
    default_button = lowest_button(buttons);
  MessageRequest m;
  m.text = std::string(text);
  m.caption = std::string(caption);
  m.icon = icon;
  m.buttons = buttons;
  m.default_button = default_button;
  from_here(m);
  int answer = display().message(m);
  // The display's answer passes the same test, so callers get a single offered button even when
  // the display returns 0.
  if (std::popcount(static_cast<unsigned>(answer)) != 1 || !(answer & buttons))
    answer = default_button;
  return answer;
}

Stopped::Stopped(StopChoice choice, std::string text)
    : proc::Stop(std::move(text)), choice_(choice) {}

void set_end_program(std::function<void()> hook) {
  std::lock_guard lock(end_mu);
  end_hook = std::move(hook);
}

void stop(std::string_view text, std::string_view statement) {
  StopRequest s;
  s.text = std::string(text);
  s.statement = std::string(statement);
  from_here(s);
  StopChoice choice = display().stop_box(s);
  // Going on returns to the caller outside a run item only; inside one the same choice falls
  // through and ends the item.
  if (choice == StopChoice::GoOn && !proc::in_item()) return;
  if (choice == StopChoice::EndProgram) {
    std::function<void()> hook;
    {
      std::lock_guard lock(end_mu);
      // Copied so that the hook runs without the lock held and may itself call set_end_program().
      hook = end_hook;
    }
    // A later stop that ends the program skips the hook and just throws. If the hook throws, the
    // flag stays unset and the next such stop runs it again.
    if (hook) std::call_once(end_once, hook);
    throw Stopped(choice, s.text);
  }
  // Inside an item of a long run the item ends as failed; the run decides what comes next.
  if (proc::in_item()) throw proc::ItemStopped(RunLogDisplay::line(s));
  throw Stopped(choice, s.text);
}

// Splits at each bar and keeps empty parts: "A||B" makes three items, and an empty string makes
// one.
int popup(std::string_view items) {
  PopupRequest p;
  size_t start = 0;
  for (;;) {
    size_t bar = items.find('|', start);
    p.items.emplace_back(items.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  from_here(p);
  // Separators don't count in the numbering: "A|-|B" has the choices 1 and 2, so an answer of 3
  // becomes 0, nothing chosen.
  int count = 0;
  for (const auto& item : p.items)
    if (item != "-") ++count;
  int chosen = display().popup(p);
  return chosen >= 1 && chosen <= count ? chosen : 0;
}

bool select_file(std::string_view title, std::string& file, std::string_view patterns, bool save) {
  FileRequest f;
  f.title = std::string(title);
  f.file = file;
  f.patterns = std::string(patterns);
  f.save = save;
  from_here(f);
  // On cancel the caller's file name stays as it was.
  if (!display().select_file(f)) return false;
  file = f.file;
  return true;
}

bool show_text_file(std::string_view title, std::string_view file) {
  TextRequest t;
  t.title = std::string(title);
  t.file = std::string(file);
  std::ifstream in(t.file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  // An empty file sets the stream's fail bit here, but str() still yields an empty text, which
  // goes to the display.
  all << in.rdbuf();
  t.text = std::move(all).str();
  from_here(t);
  return display().show_text(t);
}

void set_clipboard(std::string_view text) {
  display().set_clipboard(std::string(text));
}

std::string clipboard() {
  return display().clipboard();
}

WaitCursor::WaitCursor() {
  // Nested cursors on one thread only count; the outermost one switches the display on and, in its
  // destructor, off.
  if (wait_depth++ == 0) display().cursor(true);
}

WaitCursor::~WaitCursor() {
  if (--wait_depth == 0) display().cursor(false);
}

}  // namespace ui
