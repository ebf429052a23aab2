// A Global computation over N pending settlements of 20 lines each (19 the computation
// library computes, a loan deduction it leaves alone), run as the web process runs it, over
// no history and over a million rows of it: the counters of ../measure.h, the floor beside
// the run. SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server (in a
// schema of its own).
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "../measure.h"
#include "../run_session.h"
#include "computation/computation.h"
#include "platform/db/arg.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

// The company of the fixture, its concepts given the library's policies, and the rows the
// driver checks.
void build(int n, int history) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  fixture::build({.employees = n, .lines = 20, .history = history});
  const char* policies[] = {"LDF01", "LDF02", "LDF03", "LDF04", "LDF05"};
  for (int j = 1; j <= 19; ++j)
    check(db::execute(fmt::format("UPDATE CPT SET POL_DEF = '{}', PRIOR_DEF = {} WHERE "
                                  "CONCEPTO = '{}'",
                                  policies[j % 5], j, fixture::concept_code(j))),
          "CPT");
  check(db::execute("INSERT INTO PRF (ID) VALUES (1)"), "PRF");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE) VALUES ('ANA', 'ANA')"), "ZUSU");
  check(db::execute("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, "
                    "A_VERONLY) VALUES ('ANA', 'KLLD', 'OLQDEF', 1, 1, 1, 1)"),
        "ZDER");
  check(db::execute("ANALYZE"), "ANALYZE");
}

void BM_Global(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n, static_cast<int>(state.range(1)));
    std::filesystem::remove(suite::run_log_file());
    run::Result r;
    bool ok = false;
    const uint64_t prepared = db::statements_prepared();
    const bench::Measured m = bench::measure(
        n,
        [&] {
          r = OLQDEF("Global", "0", 0);
          return r.ok();
        },
        ok);
    if (!ok) state.SkipWithError(("run not completed: " + r.reasons.front()).c_str());
    bench::report(state, n, m);
    // Bound statements prepared (one per shape and session; none again once all are).
    state.counters["prepared_per_settlement"] =
        static_cast<double>(db::statements_prepared() - prepared) / n;
    state.counters["lines_per_settlement"] = db::scalar_number("SELECT COUNT(*) FROM LQD") / n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunSession session("computation");

  bench::Engines engines("computation");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (const std::vector<int64_t>& args : bench::sizes())
      bench::register_run("global", BM_Global, e, args);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
