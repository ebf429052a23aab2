/*
 * Covers the life of a procedure thread: the number and stack it gets, the context it inherits,
 * how an exception ends it and what a join waits for. Each test starts small threads and joins
 * them with a time limit before reading what they left behind.
 */
#include "platform/proc/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Measures the calling thread, so it has to run inside the thread under test.
size_t own_stack_size() {
  pthread_attr_t attr;
  size_t size = 0;
  pthread_getattr_np(pthread_self(), &attr);
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  return size;
}

}  // namespace

TEST(Threads, NumbersAndStack) {
  EXPECT_EQ(proc::thread_number(), 1);
  // A small stack request still gets a stack a C++ procedure can live on.
  std::atomic<int> number{0};
  std::atomic<size_t> stack{0};
  int t = proc::start(
      [&] {
        number = proc::thread_number();
        stack = own_stack_size();
      },
      25000);
  ASSERT_GE(t, 2);
  ASSERT_TRUE(proc::join(t, 5s));
  EXPECT_EQ(number, t);
  // 1 << 20 is 1,048,576 bytes, so the 25000 asked for was raised, not taken as given.
  EXPECT_GE(stack, size_t{1} << 20);
  EXPECT_GE(stack, proc::kMinStackBytes);

  int next = proc::start([] {});
  EXPECT_GT(next, t);
  EXPECT_TRUE(proc::join(next, 5s));

  // A thread that start() did not create gets a number of its own, never 1.
  int foreign = 0;
  std::thread([&] { foreign = proc::thread_number(); }).join();
  EXPECT_GT(foreign, 1);
  EXPECT_NE(foreign, next);
}

TEST(Threads, JoinWaitsForThreadLocalsAndTimesOut) {
  static std::atomic<bool> destroyed{false};
  struct Session {
    ~Session() {
      std::this_thread::sleep_for(50ms);
      destroyed = true;
    }
  };
  // Holds the thread in its body until the test lets go, so the first join is sure to time out.
  std::promise<void> release;
  auto released = release.get_future().share();
  int t = proc::start([released] {
    // Destroyed only after the body has returned. The 50 ms sleep in its destructor would expose a
    // join that answers at the end of the body, with destroyed still false.
    thread_local Session session;  // like a thread's database session
    (void)&session;
    released.wait();
  });
  EXPECT_FALSE(proc::join(t, 30ms));
  EXPECT_TRUE(proc::running(t));
  release.set_value();
  ASSERT_TRUE(proc::join(t, 5s));
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(proc::running(t));
  EXPECT_TRUE(proc::join(t, 0ms));  // finished and joined: nothing to wait for
}

TEST(Threads, AnErrorEndsOnlyItsThreadAndJoinAllWaitsForEveryThread) {
  std::atomic<int> finished{0};
  proc::start([] { throw std::runtime_error("broken procedure"); });
  proc::start([] { throw proc::Stop("ended on purpose"); });
  proc::start([&] {
    // A procedure that starts another one while the host waits.
    proc::start([&] {
      std::this_thread::sleep_for(30ms);
      ++finished;
    });
    ++finished;
  });
  ASSERT_TRUE(proc::join_all(5s));
  // One from the procedure and one from the thread it started, which join_all must also wait for.
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(proc::running_threads().empty());
}

TEST(Threads, NewThreadsInheritTheContextOfTheirStarter) {
  static thread_local int context = 0;
  // The outer function runs on the starter and reads its value; the one it returns runs on the new
  // thread. The copy in mine is needed because context names a different variable on each thread.
  proc::add_thread_context([] {
    int mine = context;
    return std::function<void()>([mine] { context = mine; });
  });
  context = 7;
  std::atomic<int> child{0}, grandchild{0};
  int t = proc::start([&] {
    child = context;
    context = 8;
    proc::join(proc::start([&] { grandchild = context; }), 5s);
  });
  ASSERT_TRUE(proc::join(t, 5s));
  context = 0;
  EXPECT_EQ(child, 7);
  EXPECT_EQ(grandchild, 8);
}
