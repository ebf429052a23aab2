#pragma once
// One timed run of a long process over N settlements, with what it sent and wrote, beside
// its floor (bench/floor.h) measured right after it on the same database; and the counters
// the benches of the long runs report:
//   settlements_per_s, statements_per_settlement, rows_per_settlement,
//   round_trips_per_settlement (the statements and the savepoints sent on their own),
//   floor_per_s (the floor's settlements per second), floor_ratio (run time / floor time),
//   peak_rss_mb (the process's peak resident memory: during the run where the kernel lets
//   the peak be reset, else since the process started).
// The history argument names the rows of earlier years already in MCN and in ACU.
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engines.h"
#include "floor.h"
#include "platform/db/connection.h"
#include "writes.h"

namespace bench {

struct Measured {
  double ms = 0;
  uint64_t statements = 0;
  uint64_t savepoint_trips = 0;
  Writes writes;
  double floor_ms = 0;
  double peak_rss_mb = 0;
};

// Resets the process's peak resident memory to what it holds now; false where the kernel
// does not allow it.
inline bool reset_peak_rss() {
  std::ofstream f("/proc/self/clear_refs");
  return static_cast<bool>(f << "5" << std::flush);
}

// The peak resident memory in MB: VmHWM (which reset_peak_rss resets), else getrusage's.
inline double peak_rss_mb() {
  std::ifstream f("/proc/self/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

// Times run() (which returns false when the run did not complete), without its floor.
template <class F>
Measured measure_run(F run, bool& ok) {
  Measured m;
  WriteCount count;
  count.start();
  const uint64_t before = db::statements_sent();
  const uint64_t savepoints_before = db::savepoint_trips();
  reset_peak_rss();
  m.ms = millis([&] { ok = run(); });
  m.peak_rss_mb = peak_rss_mb();
  m.statements = db::statements_sent() - before;
  m.savepoint_trips = db::savepoint_trips() - savepoints_before;
  m.writes = count.stop();
  return m;
}

// Times run(), then its floor.
template <class F>
Measured measure(int settlements, F run, bool& ok) {
  Measured m = measure_run(run, ok);
  if (ok) m.floor_ms = floor_millis(m.writes, settlements);
  return m;
}

inline void report(benchmark::State& state, int settlements, const Measured& m) {
  const double n = settlements;
  state.SetIterationTime(m.ms / 1000);
  state.counters["settlements_per_s"] = n / (m.ms / 1000);
  state.counters["statements_per_settlement"] = static_cast<double>(m.statements) / n;
  state.counters["round_trips_per_settlement"] =
      static_cast<double>(m.statements + m.savepoint_trips) / n;
  state.counters["rows_per_settlement"] = static_cast<double>(m.writes.total()) / n;
  state.counters["peak_rss_mb"] = m.peak_rss_mb;
  if (m.floor_ms > 0) {
    state.counters["floor_per_s"] = n / (m.floor_ms / 1000);
    state.counters["floor_ratio"] = m.ms / m.floor_ms;
  }
  if (std::getenv("KLLD_BENCH_TABLES"))
    for (const auto& [name, c] : m.writes.tables)
      std::fprintf(stderr, "  %-10s +%lld ~%lld -%lld\n", name.c_str(),
                   static_cast<long long>(c.inserted), static_cast<long long>(c.changed),
                   static_cast<long long>(c.deleted));
}

// The sizes the long-run benches register: N of 1,000 (and 10,000 with
// KLLD_BENCH_LARGE=1), each with no history and with a million rows of it.
inline std::vector<std::vector<int64_t>> sizes() {
  const char* large = std::getenv("KLLD_BENCH_LARGE");
  std::vector<std::vector<int64_t>> list;
  for (int64_t n : {1000, 10000}) {
    if (n > 1000 && !(large && std::string(large) == "1")) continue;
    for (int64_t history : {0, 1000000}) list.push_back({n, history});
  }
  return list;
}

// Registers one run of a long-run bench as "ENGINE/name" with its arguments: one iteration, the
// time the bench measures itself, in milliseconds.
template <class Fn>
void register_run(const std::string& name, Fn fn, const Engine& e,
                  const std::vector<int64_t>& args) {
  benchmark::RegisterBenchmark((e.name + "/" + name).c_str(), fn, &e)
      ->Args(args)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
