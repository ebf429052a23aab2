// A Global posting run over N pending settlements of 20 lines each, with the steps as they
// are bound (posting::make_steps), on the engines of ../engines.h: settlements per second,
// and the statements the run sends per settlement line (transaction statements included).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "posting/posting.h"
#include "shared/module_globals.h"
#include "shared/voucher_file.h"
#include "suite/globals.h"
#include "support/fixture/settlements.h"

namespace {

bench::Engines* g_engines = nullptr;

class QuietLog : public run::Log {
 public:
  void line(std::string_view) override { ++lines; }
  long lines = 0;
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
    QuietLog log;
    run::Context ctx(posting::kProcess, run::Mode::Web, log);
    const std::unique_ptr<posting::Steps> steps = posting::make_steps();
    state.ResumeTiming();
    const uint64_t before = db::statements_sent();
    const double ms = bench::millis([&] {
      if (!posting::run_posting(ctx, nullptr, *steps)) {
        for (const std::string& why : ctx.result().reasons)
          std::fprintf(stderr, "%s\n", why.c_str());
        std::exit(2);
      }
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
  // The voucher text files go to a folder of the bench's own.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / fmt::format("klld-bench-posting-{}", ::getpid());
  std::filesystem::create_directories(out);
  shared::set_output_folder(out.string());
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
  std::filesystem::remove_all(out);
  return 0;
}
