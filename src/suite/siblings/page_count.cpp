/*
 * Keeps the counted pages in a process-wide queue guarded by one mutex, so recording, copying and
 * clearing may come from different threads.
 */
#include "suite/siblings/page_count.h"

#include <deque>
#include <mutex>

namespace {

constexpr size_t kKept = 100000;

std::mutex mu;
std::deque<zef55::CountedPage> pages;  // under mu

}  // namespace

void CONTEOPAGINAS(std::string_view page_file, int total, int page) {
  std::lock_guard lock(mu);
  pages.push_back({std::string(page_file), total, page});
  if (pages.size() > kKept) pages.pop_front();
}

namespace zef55 {

std::vector<CountedPage> counted_pages() {
  std::lock_guard lock(mu);
  // A copy, so the caller reads it without the lock.
  return {pages.begin(), pages.end()};
}

void clear_counted_pages() {
  std::lock_guard lock(mu);
  pages.clear();
}

}  // namespace zef55
