// A queue of N entries filled by appends, then 100,000 reads by a key the queue is not in
// the order of, and 100,000 by the position: neither may cost a walk of the queue per call,
// so the time per call at 1,000,000 entries is about that at 100,000.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/queue/queue.h"

namespace {

struct Entry {
  int32_t CNS = 0;
  std::string CODIGO;
  double VALOR = 0;
};

constexpr int kReads = 100000;

// Codes in a scattered order, so the appends leave the queue out of code order.
std::string code_of(int i) {
  return fmt::format("C{:08}", static_cast<int>((static_cast<int64_t>(i) * 7919) % 100000007));
}

// Nanoseconds per call, over every iteration.
benchmark::Counter per_call(const benchmark::State& state, int calls) {
  return benchmark::Counter(static_cast<double>(calls) * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fill(q::Queue<Entry>& queue, int n) {
  for (int i = 0; i < n; ++i) {
    queue.buf.CNS = i + 1;
    queue.buf.CODIGO = code_of(i);
    queue.buf.VALOR = i;
    queue.add();
  }
}

void BM_Append(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    q::Queue<Entry> queue;
    fill(queue, n);
    benchmark::DoNotOptimize(queue.records());
  }
  state.counters["ns_per_add"] = per_call(state, n);
}

void BM_GetByKey(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  q::Queue<Entry> queue;
  fill(queue, n);
  const q::Order<Entry> key = {&Entry::CODIGO};
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kReads; ++k) {
      queue.buf.CODIGO = code_of(static_cast<int>((static_cast<int64_t>(k) * 104729) % n));
      if (!queue.get(key)) state.SkipWithError("not found");
      sum += queue.buf.VALOR;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_get"] = per_call(state, kReads);
}

void BM_GetByPosition(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  q::Queue<Entry> queue;
  fill(queue, n);
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kReads; ++k) {
      if (!queue.get(static_cast<int>((static_cast<int64_t>(k) * 104729) % n) + 1))
        state.SkipWithError("not found");
      sum += queue.buf.VALOR;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_get"] = per_call(state, kReads);
}

}  // namespace

BENCHMARK(BM_Append)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetByKey)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetByPosition)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
