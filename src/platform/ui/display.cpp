/*
 * Resolves which display the calling thread talks to: its own override, then the process-wide
 * pointer, then a lazily built fallback that prints to stderr. ScopedDisplay installs an override
 * and puts the former one back, so scopes nest as long as they end in reverse order. Both pointers
 * are plain and non-owning.
 */
#include "platform/ui/display.h"

#include <atomic>
#include <cstdio>

#include "platform/proc/thread.h"
#include "platform/ui/run_log_display.h"

namespace ui {
namespace {

std::atomic<Display*> process_display{nullptr};
thread_local Display* thread_display = nullptr;

// Threads inherit the override of the thread that starts them.
const bool inherited = (proc::add_thread_context([] {
                          Display* d = thread_display;
                          return std::function<void()>([d] { thread_display = d; });
                        }),
                        true);

Display& fallback() {
  // Allocated once and not deleted, so it stays usable while static objects are being destroyed at
  // exit.
  static RunLogDisplay* d =
      new RunLogDisplay([](std::string line) { std::fprintf(stderr, "klld: %s\n", line.c_str()); });
  return *d;
}

}  // namespace

void Display::set_clipboard(const std::string& text) {
  std::lock_guard lock(clipboard_mu_);
  clipboard_ = text;
}

std::string Display::clipboard() {
  std::lock_guard lock(clipboard_mu_);
  return clipboard_;
}

Display& display() {
  (void)inherited;
  if (thread_display) return *thread_display;
  if (Display* d = process_display.load()) return *d;
  return fallback();
}

void set_display(Display* d) {
  process_display.store(d);
}

ScopedDisplay::ScopedDisplay(Display& d) : previous_(thread_display) {
  thread_display = &d;
}

ScopedDisplay::~ScopedDisplay() {
  thread_display = previous_;
}

}  // namespace ui
