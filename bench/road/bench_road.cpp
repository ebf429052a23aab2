// The whole road of a month's settlements as a person runs it: a Global computation (OLQDEF)
// over N pending settlements of 20 lines each, then a Global authorisation whose settlements
// go to the native posting (DACA:CONTABILIZA 'S'), over no history and over a million rows
// of it. Both runs are timed back to back; then the floor of each (../floor.h) is written
// after both, so that neither floor's rows reach the authorisation. Counters: those of
// ../measure.h for the road (floor_ratio: the road's time over the two floors together),
// and computation_ratio, authorisation_ratio for each run over its own floor.
//
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server. By default N is
// 1,000; KLLD_BENCH_LARGE=1 adds 10,000.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "../measure.h"
#include "../run_session.h"
#include "computation/authorisation.h"
#include "computation/computation.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "posting/posting.h"
#include "shared/module_globals.h"
#include "shared/voucher_file.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

// The fixture's company as the computation bench sets it (the library's policies on the
// concepts), closed by the accumulation policy and posted natively.
void build(int n, int history) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  const fixture::Size size{.employees = n, .lines = 20, .history = history};
  fixture::build(size);
  const char* policies[] = {"LDF01", "LDF02", "LDF03", "LDF04", "LDF05"};
  for (int j = 1; j <= 19; ++j)
    check(db::execute(fmt::format("UPDATE CPT SET POL_DEF = '{}', PRIOR_DEF = {} WHERE "
                                  "CONCEPTO = '{}'",
                                  policies[j % 5], j, fixture::concept_code(j))),
          "CPT");
  check(db::execute("INSERT INTO PRF (ID) VALUES (1)"), "PRF");
  check(db::execute("UPDATE FPF SET POL_ACUM = 'DACA'"), "FPF");
  check(db::execute("INSERT INTO ESSO (ANO, CLASE, VALOR) VALUES ('2026', 'SALARIOS', 1300000)"),
        "ESSO");
  for (const char* p : {"OLQDEF", "KLQD015", "KLLD:CONTABILIZALQE"})
    if (!fixture::grant_right("ANA", p)) {
      std::fprintf(stderr, "ZDER: %s\n", p);
      std::exit(1);
    }
  fixture::set_native_posting();
  if (!fixture::set_user_variable("DACA:CONTABILIZA", "S")) {
    std::fprintf(stderr, "VSV: DACA:CONTABILIZA\n");
    std::exit(1);
  }
  fixture::set_run_globals(size, "Global");
  check(db::execute("ANALYZE"), "ANALYZE");
}

void BM_Road(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n, static_cast<int>(state.range(1)));
    std::filesystem::remove(suite::run_log_file());
    run::Result computed, authorised;
    bool ok = false;
    bench::Measured c = bench::measure_run(
        [&] {
          computed = OLQDEF("Global", "0", 0);
          return computed.ok();
        },
        ok);
    if (!ok) {
      state.SkipWithError(("computation not completed: " + computed.reasons.front()).c_str());
      break;
    }
    const computation::AuthorisationSettings settings = computation::read_authorisation_settings();
    bench::Measured a = bench::measure_run(
        [&] {
          authorised =
              computation::authorise({.TIPO_LIQ = "Global", .TIPO_AUTORIZA = {}}, settings);
          return authorised.ok();
        },
        ok);
    if (!ok) {
      state.SkipWithError(("authorisation not completed: " + authorised.reasons.front()).c_str());
      break;
    }
    c.floor_ms = bench::floor_millis(c.writes, n);
    a.floor_ms = bench::floor_millis(a.writes, n);
    bench::Measured road;
    road.ms = c.ms + a.ms;
    road.statements = c.statements + a.statements;
    road.savepoint_trips = c.savepoint_trips + a.savepoint_trips;
    road.writes = c.writes;
    for (const auto& [name, w] : a.writes.tables) {
      bench::Counts& r = road.writes.tables[name];
      r = {r.inserted + w.inserted, r.changed + w.changed, r.deleted + w.deleted};
    }
    road.floor_ms = c.floor_ms + a.floor_ms;
    road.peak_rss_mb = std::max(c.peak_rss_mb, a.peak_rss_mb);
    bench::report(state, n, road);
    state.counters["computation_ratio"] = c.ms / c.floor_ms;
    state.counters["authorisation_ratio"] = a.ms / a.floor_ms;
    state.counters["posted"] = db::scalar_number("SELECT COUNT(*) FROM MCP") / n;
    state.counters["closed"] = db::scalar_number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'") / n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunSession session("road", true);
  computation::register_procedures();

  bench::Engines engines("road");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (const std::vector<int64_t>& args : bench::sizes())
      bench::register_run("road", BM_Road, e, args);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
