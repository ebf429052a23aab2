#pragma once
// Procedure threads. Every procedure the menu tree starts runs on its own thread with its own
// number: 1 is the host's main thread, started threads count from 2 up and numbers are never
// reused within a process.
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace proc {

// The least stack a started thread gets, whatever it asks for: C++ frames (and the database
// libraries below them) need far more than the 25,000 bytes a procedure may ask for. Only
// touched pages cost memory.
inline constexpr std::size_t kMinStackBytes = std::size_t{8} << 20;

// Runs fn on a new thread with a stack of max(stack_bytes, kMinStackBytes) and returns the new
// thread's number, or 0 when the system refused the thread. The new thread's mailbox exists
// before start() returns, so events posted to it right away are kept.
int start(std::function<void()> fn, std::size_t stack_bytes = 0);

// The calling thread's number. A thread that start() did not create (the host's helpers, a
// test's own threads) gets the next free number the first time it asks.
int thread_number();

// True while a thread that start() created has not finished.
bool running(int thread);
std::vector<int> running_threads();

// Waits until the thread has finished, its thread-local objects (tables, sessions) destroyed
// too. False on timeout, or when a thread waits for itself. An unknown number is finished.
bool join(int thread, std::chrono::milliseconds timeout);
// Waits for every thread start() created, also those started while waiting (the host calls
// this at shut-down). False when some still run after the timeout.
bool join_all(std::chrono::milliseconds timeout);

// Thrown to end the current procedure on purpose (a stop box answered with the end of the
// run): the thread start() created catches it without a word. Any other exception that escapes
// a procedure is written to stderr and ends only that thread.
class Stop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Per-thread settings that threads inherit from the thread that starts them: capture runs in
// start() on the starting thread and returns what runs first on the new thread.
void add_thread_context(std::function<std::function<void()>()> capture);

}  // namespace proc
