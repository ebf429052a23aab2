/*
 * Gathers marks of what changed in one window under a mutex and hands out copies of the values
 * they stand for. A mark runs the schedule callback once, then further marks only add to the sets
 * until take() or snapshot() empties them. Added or moved controls turn the next take() into a
 * whole snapshot. After closed() the window pointer is null, and the calls that need the model
 * return false or do nothing.
 */
#include "platform/qt/window_link.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/display.h"
#include "platform/ui/window.h"

namespace ui::qtview {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: toupper is undefined for a negative char, which a byte
  // above 127 can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool list_kind(ControlKind k) {
  return k == ControlKind::List || k == ControlKind::Tree;
}

// Properties a list can take without copying all its rows.
bool light(const std::set<Prop>& props) {
  // A set such as {Row, Format} is not light, so take() then copies the whole state.
  return std::all_of(props.begin(), props.end(), [](Prop p) {
    return p == Prop::Selected || p == Prop::Row || p == Prop::Thumb;
  });
}

}  // namespace

// Serial, thread, over and id are copied into const members, so they can be read without the lock
// and after the window has closed.
WindowLink::WindowLink(Window& w, std::uint64_t over, std::function<void()> schedule)
    : window_(&w),
      serial_(w.serial()),
      thread_(w.thread()),
      over_(over),
      id_(w.id()),
      schedule_(std::move(schedule)) {
  // Whether a control shows a variable is known only on the window's own thread.
  for (Control* c : w.controls()) bound_[upper(c->use())] = c->binding() != nullptr;
}

void WindowLink::changed(const Change& c, bool bound) {
  std::lock_guard lock(mu_);
  if (!window_) return;
  if (c.control.empty()) {
    window_props_.insert(c.prop);
  } else {
    bound_[upper(c.control)] = bound;
    if (c.prop == Prop::Added || c.prop == Prop::Parent) rebuild_ = true;
    if (c.prop == Prop::Fit) rebuild_ = true;  // an image in a scrolled box, or out of one
    props_[c.control].insert(c.prop);
    if (c.prop == Prop::Row) rows_[c.control].insert(c.row);
  }
  mark_locked();
}

void WindowLink::resync(const std::string& use) {
  std::lock_guard lock(mu_);
  if (!window_) return;
  // Format is not a light property, so the next take() carries the full state and refresh() sets
  // the format and all the rows again.
  props_[use].insert(Prop::Format);
  mark_locked();
}

// The caller holds mu_, and schedule_ runs while it is held: the callback must not call back into
// a method that locks, as the mutex is not recursive.
void WindowLink::mark_locked() {
  if (scheduled_) return;
  scheduled_ = true;
  if (schedule_) schedule_();
}

void WindowLink::closed() {
  std::lock_guard lock(mu_);
  window_ = nullptr;
}

bool WindowLink::open() const {
  std::lock_guard lock(mu_);
  return window_ != nullptr;
}

WindowSnapshot WindowLink::snapshot_locked() {
  WindowSnapshot s;
  Window& w = *window_;
  s.id = w.id();
  s.caption = w.caption();
  s.icon = w.icon();
  s.focus = w.focus();
  s.rect = w.rect();
  s.hidden = w.hidden();
  for (Control* c : w.controls()) {
    s.controls.push_back(c->state());
    auto it = bound_.find(upper(c->use()));
    s.bound.push_back(it != bound_.end() && it->second);
  }
  return s;
}

bool WindowLink::snapshot(WindowSnapshot& out) {
  std::lock_guard lock(mu_);
  if (!window_) return false;
  // The full copy covers what was marked so far, so the pending marks go.
  scheduled_ = false;
  rebuild_ = false;
  window_props_.clear();
  props_.clear();
  rows_.clear();
  out = snapshot_locked();
  return true;
}

bool WindowLink::take(WindowUpdate& out) {
  std::lock_guard lock(mu_);
  // Cleared even for a closed window; left set, it would keep later marks from scheduling another
  // turn.
  scheduled_ = false;
  if (!window_) return false;
  Window& w = *window_;
  out = WindowUpdate{};
  if (rebuild_) {
    rebuild_ = false;
    window_props_.clear();
    props_.clear();
    rows_.clear();
    out.rebuild = snapshot_locked();
    return true;
  }
  out.props = std::move(window_props_);
  // A moved-from set has no promised content, so it is emptied explicitly.
  window_props_.clear();
  out.caption = w.caption();
  out.icon = w.icon();
  out.focus = w.focus();
  out.rect = w.rect();
  out.hidden = w.hidden();
  for (auto& [use, props] : props_) {
    Control* c = w.find(use);
    if (!c) continue;
    ControlUpdate u;
    u.use = c->use();
    u.props = props;
    auto b = bound_.find(upper(use));
    u.bound = b != bound_.end() && b->second;
    if (list_kind(c->kind()) && light(props)) {
      u.selected = c->selected();
      // With only the selection marked, rows_[use] gives an empty set and no rows are copied.
      for (int row : rows_[use]) u.rows[row] = c->row(row);
    } else {
      u.state = c->state();
    }
    out.controls.push_back(std::move(u));
  }
  props_.clear();
  rows_.clear();
  return true;
}

void WindowLink::send(Input in) {
  std::lock_guard lock(mu_);
  if (window_) deliver(*window_, std::move(in));
}

bool WindowLink::read(const std::function<void(Window&)>& fn) {
  std::lock_guard lock(mu_);
  if (!window_) return false;
  // fn runs with the lock held, so it must not use this link's locking methods.
  fn(*window_);
  return true;
}

}  // namespace ui::qtview
