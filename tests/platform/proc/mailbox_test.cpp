#include "platform/proc/mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/proc/thread.h"

using namespace std::chrono_literals;

TEST(Mailbox, PostAndNotifyBetweenThreads) {
  std::atomic<int> wakes{0};
  proc::on_message([&] { ++wakes; });
  // The worker echoes what it gets to thread 1 as notifications.
  int t = proc::start([] {
    for (int i = 0; i < 2; ++i) {
      auto m = proc::receive(5s);
      if (!m) return;
      if (m->kind == proc::Message::Kind::Event)
        proc::notify(1, m->event, m->from);
      else
        proc::notify(1, m->code * 10, m->param);
    }
  });
  // Sent before the worker runs: the mailbox keeps them, in order.
  ASSERT_TRUE(proc::post(t, 99999, "?LIST1"));
  ASSERT_TRUE(proc::notify(t, 7, 42));

  auto first = proc::receive(5s);
  auto second = proc::receive(5s);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->kind, proc::Message::Kind::Notify);
  EXPECT_EQ(first->code, 99999);
  EXPECT_EQ(first->param, 1);  // the post came from thread 1
  EXPECT_EQ(first->from, t);
  EXPECT_EQ(second->code, 70);
  EXPECT_EQ(second->param, 42);

  ASSERT_TRUE(proc::join(t, 5s));
  EXPECT_EQ(wakes, 2);  // each delivery woke thread 1's own loop
  proc::on_message({});
  EXPECT_FALSE(proc::post(t, 1024));  // its mailbox went with it
  EXPECT_FALSE(proc::notify(123456, 1));
}

TEST(Mailbox, ReceiveWaitsNoLongerThanAsked) {
  auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(proc::receive(50ms));
  auto waited = std::chrono::steady_clock::now() - begin;
  EXPECT_GE(waited, 50ms);
  EXPECT_LT(waited, 2s);
  EXPECT_EQ(proc::pending(), 0u);
}

// The mailbox's clock years away from the one the system waits on, as under a changed
// clock: a wait of zero takes only what is there, a short wait ends, and a message from
// another thread still ends a long one.
TEST(Mailbox, WaitsHoldWithTheClockYearsAway) {
  using steady = std::chrono::steady_clock;
  const proc::WaitClock clocks[] = {[] { return steady::now() + 24h * 365 * 10; },
                                    [] { return steady::now() - 24h * 365 * 10; }};
  for (proc::WaitClock clock : clocks) {
    proc::set_wait_clock(clock);
    EXPECT_FALSE(proc::receive());
    ASSERT_TRUE(proc::notify(1, 5));
    auto there = proc::receive();
    EXPECT_TRUE(there && there->code == 5);
    EXPECT_FALSE(proc::receive(20ms));
    const int t = proc::start([] {
      std::this_thread::sleep_for(50ms);
      proc::notify(1, 6);
    });
    auto late = proc::receive(30s);
    EXPECT_TRUE(late && late->code == 6);
    EXPECT_TRUE(proc::join(t, 5s));
    EXPECT_EQ(proc::pending(), 0u);
  }
  proc::set_wait_clock(nullptr);
}
