// Two procedures on two threads, each with its own window, talking through post and notify.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;
using ui::ControlKind;
using ui::EventKind;

TEST(Threads, EachProcedureHasItsWindowAndTheyPostAndNotify) {
  // Guards a_got, which the tree's thread fills and the test reads.
  std::mutex mu;
  std::vector<std::string> a_got;
  // Atomic because the test's thread sets it while the browse's thread reads it to address its
  // notice.
  std::atomic<int> thread_a{0};

  // The tree: shown again by the host's event 99999, told things by a started procedure.
  auto tree = [&] {
    thread_local std::string buffer = "tree";  // each thread its own buffers
    ui::Window w("KLLDM", "Liquidaciones Definivas");
    w.add(ControlKind::Entry, "?LOC:FIND").use(buffer);
    w.open();
    while (auto ev = w.accept()) {
      // Taken only after accept() returns, so the tree does not hold the lock while it waits for
      // its next event.
      std::lock_guard lock(mu);
      if (ev->user(99999)) {
        w.set_hidden(false);
        a_got.push_back("99999 from " + std::to_string(ev->from));
      } else if (ev->kind == EventKind::Notify) {
        a_got.push_back("notify " + std::to_string(ev->code) + " " + std::to_string(ev->param) +
                        " from " + std::to_string(ev->from));
      }
    }
  };
  auto browse = [&] {
    thread_local std::string buffer = "browse";
    ui::Window w("KLLD051", "Liquidación Definitiva");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").use(buffer);
    w.add(ControlKind::Button, "?BUTTON7", "Liquida");
    w.open();
    while (auto ev = w.accept())
      if (ev->is(EventKind::Accepted, "?BUTTON7")) {
        // The first notice goes to the tree and carries the browse's own thread number as its
        // param. The second goes to thread 1, the host, which is the test itself.
        proc::notify(thread_a, 2, proc::thread_number());
        proc::notify(1, 1, 0);
      }
  };

  ui::ScriptDisplay script;
  // The tree waits for the event and then for the notice before it closes, so a_got has the same
  // order however the two threads are timed.
  script.window("KLLDM").wait_user(99999).wait_notify(2).expect("?LOC:FIND", "tree").close();
  script.window("KLLD051").type("?LQE:EMPLEADO", "E1").press("?BUTTON7").close();
  ui::ScopedDisplay on(script);

  thread_a = proc::start(tree, 25000);
  // The tree's window may not be open yet at this point; the event must still reach its loop.
  ASSERT_TRUE(proc::post(thread_a, 99999));
  // Started after thread_a is set, since the browse needs that number when its button is pressed.
  int b = proc::start(browse, 25000);
  auto told = proc::receive(5s);  // the host hears from the browse
  ASSERT_TRUE(proc::join(thread_a, 10s));
  ASSERT_TRUE(proc::join(b, 10s));
  ASSERT_TRUE(script.ok()) << script.report();

  ASSERT_TRUE(told);
  EXPECT_EQ(told->kind, proc::Message::Kind::Notify);
  EXPECT_EQ(told->code, 1);
  EXPECT_EQ(told->from, b);
  std::lock_guard lock(mu);
  EXPECT_EQ(a_got, (std::vector<std::string>{"99999 from 1", "notify 2 " + std::to_string(b) +
                                                                 " from " + std::to_string(b)}));
  auto windows = script.windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_NE(windows[0].thread, windows[1].thread);
  EXPECT_EQ(script.last_shown("KLLD051", "?LQE:EMPLEADO"), "E1");
}
