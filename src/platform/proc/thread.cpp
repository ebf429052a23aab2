/*
 * Starts numbered threads on pthreads and tracks them until they are joined. start() takes a
 * number, opens its mailbox and records the handle; run_thread() applies the captured settings,
 * runs the function and, through EndSignal, marks the thread done and wakes the waiters. join(),
 * join_all() and later calls of start() then join the finished threads. The shared table is
 * guarded by one mutex, while numbers come from an atomic counter.
 */
#include "platform/proc/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/proc/mailbox_internal.h"

namespace proc {
namespace {

struct Started {
  pthread_t handle{};
  bool done = false;
};

struct State {
  std::mutex mu;
  std::condition_variable cv;
  std::map<int, Started> threads;  // started and not yet joined
  std::vector<std::function<std::function<void()>()>> contexts;
};

State& state() {
  static State* s = new State;  // outlives every thread, even at process exit
  return *s;
}

std::atomic<int> next_number{2};
thread_local int my_number = 0;

// On Linux the main thread's id equals the process id.
bool is_main_thread() {
  return ::getpid() == static_cast<pid_t>(::syscall(SYS_gettid));
}

// Constructed first on a thread, so destroyed last: once it has run, every other thread-local
// object of the thread (table buffers, sessions) is gone.
struct EndSignal {
  int number;
  bool started;
  ~EndSignal() {
    // Closed before done is set, so once join() has waited for a started thread, nothing more can
    // be delivered to it.
    detail::close_mailbox(number);
    if (!started) return;
    State& s = state();
    std::lock_guard lock(s.mu);
    auto it = s.threads.find(number);
    if (it != s.threads.end()) it->second.done = true;
    s.cv.notify_all();
  }
};

struct Launch {
  int number;
  std::function<void()> fn;
  std::vector<std::function<void()>> contexts;
};

void* run_thread(void* p) {
  // Freed on return, before EndSignal runs, so the launch data is gone by the time a join
  // succeeds.
  std::unique_ptr<Launch> launch(static_cast<Launch*>(p));
  thread_local EndSignal end{launch->number, true};
  my_number = launch->number;
  try {
    for (auto& apply : launch->contexts) apply();
    launch->fn();
  } catch (const Stop&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "klld: thread %d ended by an error: %s\n", launch->number, e.what());
  } catch (...) {
    std::fprintf(stderr, "klld: thread %d ended by an unknown error\n", launch->number);
  }
  return nullptr;
}

// Joins threads that have finished, so that their stacks are given back. Caller holds s.mu.
void reap_locked(State& s) {
  // A thread sets done under s.mu and does not need the mutex again, so joining it with the mutex
  // held cannot deadlock.
  for (auto it = s.threads.begin(); it != s.threads.end();) {
    if (it->second.done) {
      pthread_join(it->second.handle, nullptr);
      it = s.threads.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

int thread_number() {
  if (my_number != 0) return my_number;
  if (is_main_thread()) {
    my_number = 1;
    detail::open_mailbox(1);
    return 1;
  }
  int n = next_number.fetch_add(1);
  detail::open_mailbox(n);
  thread_local EndSignal end{n, false};
  my_number = n;
  return n;
}

int start(std::function<void()> fn, std::size_t stack_bytes) {
  State& s = state();
  auto launch = std::make_unique<Launch>();
  launch->fn = std::move(fn);
  {
    std::lock_guard lock(s.mu);
    // Runs with s.mu held, so a capture must not call functions here that lock it, such as
    // running() or start().
    for (auto& capture : s.contexts) launch->contexts.push_back(capture());
    reap_locked(s);
  }

  long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) page = 4096;
  std::size_t size = std::max(stack_bytes, kMinStackBytes);
  // Rounded up to whole pages, since some systems refuse other sizes: with 4096-byte pages 8388609
  // becomes 8392704.
  size = (size + page - 1) / page * page;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return 0;
  if (pthread_attr_setstacksize(&attr, size) != 0) {
    pthread_attr_destroy(&attr);
    return 0;
  }

  int n = next_number.fetch_add(1);
  launch->number = n;
  detail::open_mailbox(n);
  // Held until the entry is in the map: a thread that ended sooner would find nothing to mark, and
  // its entry would then stay not done for good.
  std::unique_lock lock(s.mu);
  pthread_t handle;
  // From here the new thread owns the launch data; only a failed create takes it back.
  Launch* raw = launch.release();
  if (pthread_create(&handle, &attr, run_thread, raw) != 0) {
    lock.unlock();
    delete raw;
    pthread_attr_destroy(&attr);
    detail::close_mailbox(n);
    return 0;
  }
  pthread_attr_destroy(&attr);
  s.threads[n] = Started{handle, false};
  return n;
}

bool running(int thread) {
  State& s = state();
  std::lock_guard lock(s.mu);
  auto it = s.threads.find(thread);
  // Thread 1 and threads start() did not create have no entry, so they count as not running.
  return it != s.threads.end() && !it->second.done;
}

std::vector<int> running_threads() {
  State& s = state();
  std::lock_guard lock(s.mu);
  std::vector<int> out;
  for (auto& [n, t] : s.threads)
    if (!t.done) out.push_back(n);
  return out;
}

bool join(int thread, std::chrono::milliseconds timeout) {
  if (thread == thread_number()) return false;
  State& s = state();
  std::unique_lock lock(s.mu);
  auto finished = [&] {
    // Looked up afresh each time, as another thread may have joined and erased the entry during
    // the wait.
    auto it = s.threads.find(thread);
    return it == s.threads.end() || it->second.done;
  };
  // A zero timeout only looks: it never hands a wait to a clock.
  if (!(timeout <= timeout.zero() ? finished() : s.cv.wait_for(lock, timeout, finished)))
    return false;
  auto it = s.threads.find(thread);
  if (it != s.threads.end()) {
    pthread_join(it->second.handle, nullptr);
    s.threads.erase(it);
  }
  return true;
}

bool join_all(std::chrono::milliseconds timeout) {
  int me = thread_number();
  State& s = state();
  std::unique_lock lock(s.mu);
  auto all_done = [&] {
    // The caller is left out, or a started thread that calls this would wait for itself.
    for (auto& [n, t] : s.threads)
      if (!t.done && n != me) return false;
    return true;
  };
  const bool ok = timeout <= timeout.zero() ? all_done() : s.cv.wait_for(lock, timeout, all_done);
  reap_locked(s);
  return ok;
}

void add_thread_context(std::function<std::function<void()>()> capture) {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.contexts.push_back(std::move(capture));
}

}  // namespace proc
