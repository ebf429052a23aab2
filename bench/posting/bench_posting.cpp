// A Global posting run over N pending settlements of 20 lines each, with the steps as they
// are bound (posting::make_steps), the native accounting on (accounting lines, voucher and
// payables invoice of each settlement), on the engines of ../engines.h, over no history and over
// a million rows of it: the counters of ../measure.h, the floor beside the run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "../measure.h"
#include "platform/db/arg.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/timing.h"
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

void post_global(benchmark::State& state, const bench::Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    empty_all();
    fixture::build({.employees = n, .lines = 20, .history = static_cast<int>(state.range(1))});
    bench::check(db::execute("ANALYZE"), "ANALYZE");
    fixture::set_native_posting();
    fixture::set_run_globals({}, "Global");
    QuietLog log;
    run::Context ctx(posting::kProcess, run::Mode::Web, log);
    const std::unique_ptr<posting::Steps> steps = posting::make_steps();
    bool ok = false;
    const uint64_t prepared = db::statements_prepared();
    // KLLD_BENCH_SHAPES=N: the time of each statement shape (which slows the run a little),
    // the N costliest printed (10 when N is no number).
    const char* shapes_env = std::getenv("KLLD_BENCH_SHAPES");
    const bool shapes = shapes_env != nullptr;
    const size_t shown = shapes && std::atoi(shapes_env) > 1 ? std::atoi(shapes_env) : 10;
    if (shapes) db::time_statements(true);
    const bench::Measured m = bench::measure(
        n, [&] { return posting::run_posting(ctx, nullptr, *steps); }, ok);
    if (!ok) {
      for (const std::string& why : ctx.result().reasons) std::fprintf(stderr, "%s\n", why.c_str());
      state.SkipWithError("run not completed");
    }
    bench::report(state, n, m);
    // Bound statements prepared (one per shape and session; none again once all are).
    state.counters["prepared_per_settlement"] =
        static_cast<double>(db::statements_prepared() - prepared) / n;
    if (shapes) {
      const std::vector<db::ShapeTime> times = db::statement_times();
      db::time_statements(false);
      std::fprintf(stderr, "%s: the %zu costliest statement shapes (ms, count per settlement)\n",
                   e->name.c_str(), shown);
      for (size_t i = 0; i < times.size() && i < shown; ++i)
        std::fprintf(stderr, "  %8.1f  %6.2f  %.220s\n", times[i].ms,
                     static_cast<double>(times[i].count) / n, times[i].shape.c_str());
    }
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
    for (const std::vector<int64_t>& args : bench::sizes())
      bench::register_run("post_global", post_global, e, args);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(out);
  return 0;
}
