#pragma once
// Mailboxes: each thread has one. post() and notify() put events and notifications into a
// thread's mailbox; the thread's window loop (or the host's main loop) takes them out.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace proc {

struct Message {
  enum class Kind { Event, Notify, Data };
  Kind kind = Kind::Event;
  int event = 0;           // Event: the event number (user events are 1024 and up, e.g. 99999)
  std::string control;     // Event: the control it is posted to, blank for the window
  int code = 0;            // Notify: the notification code
  std::int64_t param = 0;  // Notify: its parameter
  int from = 0;            // the sender's thread number
  std::any data;           // Data: what a layer above hands to the thread (a display's input)
};

// False when no thread has that number (or it has finished): nothing is delivered.
bool post(int thread, int event, std::string control = {});
bool notify(int thread, int code, std::int64_t param = 0);
bool send(int thread, Message m);

// The calling thread's next message, waiting at most timeout (zero: only what is there,
// without waiting, whatever any clock says). A deadline is read on the mailbox's clock.
std::optional<Message> receive(std::chrono::milliseconds timeout = {});
std::optional<Message> receive_until(std::chrono::steady_clock::time_point deadline);
// Messages waiting in the calling thread's mailbox.
std::size_t pending();

// Called, on the sender's thread, after each delivery to the calling thread's mailbox: a host
// whose main thread runs another event loop wakes that loop with it. An empty function removes it.
void on_message(std::function<void()> wake);

// The clock that the waits are measured on: the steady clock, unless a test puts another
// (nullptr puts the steady clock back).
using WaitClock = std::chrono::steady_clock::time_point (*)();
void set_wait_clock(WaitClock clock);

}  // namespace proc
