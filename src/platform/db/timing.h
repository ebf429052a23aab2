#pragma once
// Time spent per statement shape on the calling thread, for the benches: off unless switched
// on, and then one clock read at each end of every statement the layer runs (the pass-through,
// bound or not, and the table operations). A shape is the statement with its literals and
// numbers written as "?"; the savepoints, BEGIN and COMMIT are not timed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct ShapeTime {
  std::string shape;
  uint64_t count = 0;
  double ms = 0;
};

// Switching on starts from nothing.
void time_statements(bool on);
// The shapes timed since, costliest first.
std::vector<ShapeTime> statement_times();

namespace detail {
// Times one statement while it lives (nothing when timing is off).
class TimedStatement {
 public:
  explicit TimedStatement(std::string_view text);
  ~TimedStatement();
  TimedStatement(const TimedStatement&) = delete;
  TimedStatement& operator=(const TimedStatement&) = delete;

 private:
  std::string_view text_;
  int64_t start_ = -1;
};
}  // namespace detail

}  // namespace db
