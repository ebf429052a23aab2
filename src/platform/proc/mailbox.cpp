/*
 * Delivers messages between threads through one locked queue per thread number. A map under its
 * own mutex finds the box; the box's mutex then guards its queue and wake function, and the two
 * locks are not held together. Senders append and signal, and the owner takes from the front, so
 * messages come out in the order they were queued. A box is made by open_mailbox() and dropped
 * from the map by close_mailbox().
 */
#include "platform/proc/mailbox.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/proc/mailbox_internal.h"
#include "platform/proc/thread.h"

namespace proc {
namespace {

struct Box {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<Message> queue;
  std::function<void()> wake;
};

struct Boxes {
  std::mutex mu;
  // Shared, so a sender that has already looked up a box can finish with it after close_mailbox()
  // erases it.
  std::map<int, std::shared_ptr<Box>> by_thread;
};

Boxes& boxes() {
  static Boxes* b = new Boxes;  // threads may still post while the process ends
  return *b;
}

std::shared_ptr<Box> find_box(int thread) {
  Boxes& b = boxes();
  std::lock_guard lock(b.mu);
  auto it = b.by_thread.find(thread);
  return it == b.by_thread.end() ? nullptr : it->second;
}

std::atomic<WaitClock> wait_clock{nullptr};

std::chrono::steady_clock::time_point now() {
  const WaitClock c = wait_clock.load();
  return c ? c() : std::chrono::steady_clock::now();
}

// The front message, if any; the box's lock is held.
std::optional<Message> take_front(Box& box) {
  if (box.queue.empty()) return std::nullopt;
  Message m = std::move(box.queue.front());
  box.queue.pop_front();
  return m;
}

std::shared_ptr<Box> my_box() {
  int me = thread_number();  // opens the mailbox of a thread that asks for the first time
  return find_box(me);
}

}  // namespace

namespace detail {

void open_mailbox(int thread) {
  Boxes& b = boxes();
  std::lock_guard lock(b.mu);
  // A second open keeps the existing box and its queue.
  auto& box = b.by_thread[thread];
  if (!box) box = std::make_shared<Box>();
}

void close_mailbox(int thread) {
  Boxes& b = boxes();
  std::lock_guard lock(b.mu);
  b.by_thread.erase(thread);
}

}  // namespace detail

bool send(int thread, Message m) {
  // Thread 1's box is opened on demand, so a message sent before the main thread first asks for
  // its number is kept.
  std::shared_ptr<Box> box =
      thread == 1 ? (detail::open_mailbox(1), find_box(1)) : find_box(thread);
  if (!box) return false;
  if (m.from == 0) m.from = thread_number();
  std::function<void()> wake;
  {
    std::lock_guard lock(box->mu);
    box->queue.push_back(std::move(m));
    wake = box->wake;
  }
  box->cv.notify_all();
  // Called with no lock held, so it may itself use the mailbox; the copy stays good if
  // on_message() replaces the original meanwhile.
  if (wake) wake();
  return true;
}

bool post(int thread, int event, std::string control) {
  Message m;
  m.kind = Message::Kind::Event;
  m.event = event;
  m.control = std::move(control);
  return send(thread, std::move(m));
}

bool notify(int thread, int code, std::int64_t param) {
  Message m;
  m.kind = Message::Kind::Notify;
  m.code = code;
  m.param = param;
  return send(thread, std::move(m));
}

std::optional<Message> receive_until(std::chrono::steady_clock::time_point deadline) {
  auto box = my_box();
  if (!box) return std::nullopt;
  std::unique_lock lock(box->mu);
  const auto arrived = [&] { return !box->queue.empty(); };
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    // No limit: as a span added to the clock again, the largest time point could overflow.
    box->cv.wait(lock, arrived);
  } else if (const auto left = deadline - now(); left > left.zero() && !arrived()) {
    // The wait gets a span, not the deadline: a deadline read on one clock and waited for on
    // another that stands years apart would end at once or never.
    box->cv.wait_for(lock, left, arrived);
  }
  // The queue is still empty after a timeout, which gives nullopt.
  return take_front(*box);
}

std::optional<Message> receive(std::chrono::milliseconds timeout) {
  if (timeout <= timeout.zero()) {
    auto box = my_box();
    if (!box) return std::nullopt;
    std::lock_guard lock(box->mu);
    return take_front(*box);
  }
  return receive_until(now() + timeout);
}

std::size_t pending() {
  auto box = my_box();
  if (!box) return 0;
  std::lock_guard lock(box->mu);
  return box->queue.size();
}

void on_message(std::function<void()> wake) {
  auto box = my_box();
  if (!box) return;
  std::lock_guard lock(box->mu);
  box->wake = std::move(wake);
}

void set_wait_clock(WaitClock clock) {
  wait_clock.store(clock);
}

}  // namespace proc
