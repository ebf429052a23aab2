/*
 * Runs on a thread form a stack: each Context remembers the one it was opened inside and restores
 * it when it ends. Items and callers record refusals and failures in its result, which the
 * destructor copies to the thread's last result. Nested runs end first, so the outermost one's
 * result is what remains.
 */
#include "platform/run/run_context.h"

#include <exception>

#include "platform/db/transaction.h"
#include "platform/proc/run_item.h"
#include "platform/rt/text.h"

namespace run {
namespace {

thread_local Context* innermost = nullptr;
thread_local std::optional<Result> last;

}  // namespace

Context::Context(std::string process, Mode mode, Log& log)
    : mode_(mode), log_(log), outer_(innermost), uncaught_(std::uncaught_exceptions()) {
  result_.process = std::move(process);
  innermost = this;
}

Context::~Context() {
  // Comparing with the count taken at construction detects an exception raised during this run,
  // and ignores one that was already unwinding when the run began.
  if (std::uncaught_exceptions() > uncaught_ && result_.outcome != Outcome::Failed)
    result_.outcome = Outcome::Failed;
  innermost = outer_;
  last = result_;
}

void Context::set_statement(std::string_view text) {
  statement_ = rt::cut(text, kStatementChars);
}

rt::Date Context::today() const {
  return today_ ? today_() : rt::today();
}

rt::Time Context::clock() const {
  return clock_ ? clock_() : rt::clock();
}

int Context::notify(const Box& box, std::string_view log_line) {
  if (desktop())
    return ui::message(box.text, box.caption, box.icon, box.buttons, box.default_button);
  log_.line(log_line);
  if (box.default_button) return box.default_button;
  // Without a default button, the flags are tried from ui::Ok upward by doubling, and the lowest
  // one set is the answer.
  for (int b = ui::Ok; b <= ui::Help; b <<= 1)
    if (box.buttons & b) return b;
  return ui::Ok;
}

int Context::report(const Box& box, std::string_view log_line) {
  if (desktop()) {
    log_.line(log_line);
    return ui::message(box.text, box.caption, box.icon, box.buttons, box.default_button);
  }
  return notify(box, log_line);
}

bool Context::success_notice(const Box& box) {
  if (!desktop() || !result_.ok()) return false;
  ui::message(box.text, box.caption, box.icon, box.buttons, box.default_button);
  return true;
}

bool Context::item(const std::function<bool()>& body) {
  proc::ItemScope scope;
  try {
    db::Transaction tx;
    // A body that returns false adds no reason and leaves the outcome alone; it must call fail or
    // refuse itself if the run should show it.
    if (!body()) {
      tx.rollback();
      return false;
    }
    if (tx.commit()) return true;
    fail(rt::clip(tx.status().text + " " + tx.status().driver));
    return false;
  } catch (const proc::ItemStopped& e) {
    fail(e.what());
    return false;
  }
}

void Context::refuse(std::string reason) {
  // A refusal after a failure still adds its reason but leaves the outcome failed.
  if (result_.outcome == Outcome::Completed) result_.outcome = Outcome::Refused;
  result_.reasons.push_back(std::move(reason));
}

void Context::fail(std::string reason) {
  result_.outcome = Outcome::Failed;
  result_.reasons.push_back(std::move(reason));
}

Context* current() {
  return innermost;
}

std::optional<Result> last_result() {
  return last;
}

void clear_last_result() {
  last.reset();
}

}  // namespace run
