/*
 * Runs procedures through a registry that knows each one by its registered name and by an export
 * name derived from it. Either name serves for finding, calling and starting, in any case. call()
 * has run the procedure by the time it returns, while start_procedure() gives it a thread and
 * answers that thread's number.
 */
#include "platform/proc/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/proc/thread.h"

using namespace std::chrono_literals;

TEST(Registry, FindsByRegisteredOrExportNameInAnyCase) {
  std::string got;
  ASSERT_TRUE(proc::register_procedure("Wnld:BrwLqe", [&](const std::string& arg) { got = arg; }));
  // The third argument goes after @F with its case kept, so "sB" makes KLQD015@FsB.
  ASSERT_TRUE(proc::register_procedure(
      "KLQD015", [](const std::string&) {}, "sB"));

  EXPECT_EQ(proc::export_name("Wnld:BrwLqe"), "WNLD:BRWLQE@F");
  for (const char* name : {"Wnld:BrwLqe", "wnld:brwlqe", "WNLD:BRWLQE@F", "wnld:brwlqe@f"}) {
    const proc::Registered* p = proc::find_procedure(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->name, "Wnld:BrwLqe");
    EXPECT_EQ(p->export_name, "WNLD:BRWLQE@F");
  }
  ASSERT_NE(proc::find_procedure("klqd015@fsb"), nullptr);
  EXPECT_EQ(proc::find_procedure("KLQD015")->export_name, "KLQD015@FsB");

  EXPECT_TRUE(proc::call("WNLD:BRWLQE@F", "Particular"));
  EXPECT_EQ(got, "Particular");

  // Taken in any case, under either name: refused, and the first stays.
  EXPECT_FALSE(proc::register_procedure("WNLD:brwlqe", [](const std::string&) {}));
  EXPECT_FALSE(proc::register_procedure("wnld:brwlqe@F", [](const std::string&) {}));
  // Counts every registered procedure, so nothing else in the process may register one before this
  // point.
  EXPECT_EQ(proc::procedure_names().size(), 2u);
}

TEST(Registry, AMissingProcedureIsAnsweredPlainly) {
  EXPECT_EQ(proc::find_procedure("Klbc:KLLDGenTransf"), nullptr);
  EXPECT_FALSE(proc::call("Klbc:KLLDGenTransf"));
  // 0 can mean "not started" because thread numbers begin at 1, the main thread's.
  EXPECT_EQ(proc::start_procedure("Klbc:KLLDGenTransf"), 0);
  EXPECT_FALSE(proc::register_procedure("", [](const std::string&) {}));
}

TEST(Registry, StartsAProcedureOnItsOwnThread) {
  std::mutex mu;
  int thread = 0;
  std::string arg;
  proc::register_procedure("Wlgen:WinNovedades", [&](const std::string& a) {
    std::lock_guard lock(mu);
    thread = proc::thread_number();
    arg = a;
  });
  int t = proc::start_procedure("WLGEN:WINNOVEDADES@F", "x", 25000);
  ASSERT_GE(t, 2);
  ASSERT_TRUE(proc::join(t, 5s));
  std::lock_guard lock(mu);
  EXPECT_EQ(thread, t);
  EXPECT_EQ(arg, "x");
}
