#include "platform/proc/mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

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
