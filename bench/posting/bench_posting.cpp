// A Global posting run over N pending settlements of 20 lines each, with the steps that are
// bound today, on the engines of ../engines.h: settlements per second, and the statements
// the run sends per settlement line (transaction statements included).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/rt/date.h"
#include "posting/posting.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "support/fixture/settlements.h"

namespace {

bench::Engines* g_engines = nullptr;

class QuietOutput : public posting::Output {
 public:
  bool web() const override { return true; }
  void line(std::string_view) override { ++lines; }
  void box(std::string_view, std::string_view) override {}
  long lines = 0;
};

class NoVoucherText : public posting::VoucherText {
 public:
  bool recreate(std::string_view, std::string&) override { return true; }
  bool add(std::string_view) override { return true; }
  bool flush() override { return true; }
};

void empty_all() {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  bench::check(db::execute(text), "DELETE");
}

void post_global(benchmark::State& state, const bench::Engine* e, int n) {
  g_engines->use(*e);
  for (auto _ : state) {
    state.PauseTiming();
    empty_all();
    fixture::build({.employees = n, .lines = 20});
    if (!fixture::set_user_variable("Cmpbte:Def", fixture::kVoucherType)) std::exit(1);
    fixture::set_run_globals({}, "Global");
    QuietOutput out;
    NoVoucherText det;
    posting::Steps steps;
    state.ResumeTiming();
    const uint64_t before = db::statements_sent();
    const double ms = bench::millis([&] {
      if (!posting::run_posting(out, det, steps)) std::exit(2);
    });
    const uint64_t sent = db::statements_sent() - before;
    state.SetIterationTime(ms / 1000);
    state.counters["settlements_per_s"] = n / (ms / 1000);
    state.counters["statements_per_line"] = static_cast<double>(sent) / (20.0 * n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Engines engines("posting");
  g_engines = &engines;
  for (const bench::Engine& e : engines.list())
    for (const int n : {1000, 10000})
      benchmark::RegisterBenchmark(fmt::format("post_global/{}/{}", e.name, n).c_str(), post_global,
                                   &e, n)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
