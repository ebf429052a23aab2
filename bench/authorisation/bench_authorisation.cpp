// A Global authorisation without posting over N pending settlements of 12 lines each, run as
// the web process runs it: each settlement verified, its net summed, closed by the
// accumulation policy with its employee's retirement and its authorisation record, in one
// transaction, over no history and over a million rows of it in MCN and ACU. Counters: those
// of ../measure.h, the floor beside the run. The second family keeps N and grows the
// self-assessment periods (CAT rows of earlier years) that the verification searches for
// each settlement.
//
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server. By default N is
// 1,000; KLLD_BENCH_LARGE=1 adds 10,000.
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
#include "platform/db/arg.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

constexpr int kYear = 2026;

// The fixture's company, closed by the accumulation policy, with `years` earlier years of
// monthly self-assessment periods before the fixture's own.
void build(int n, int years, int history) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  const fixture::Size size{.employees = n, .lines = 12, .year = kYear, .history = history};
  fixture::build(size);
  fixture::set_run_globals(size, "Global");
  check(db::execute("UPDATE FPF SET POL_ACUM = 'DACA'"), "FPF");
  check(db::execute("INSERT INTO ESSO (ANO, CLASE, VALOR) VALUES ('2026', 'SALARIOS', 1300000)"),
        "ESSO");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE) VALUES ('ANA', 'ANA')"), "ZUSU");
  check(db::execute("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, "
                    "A_VERONLY) VALUES ('ANA', 'KLLD', 'KLQD015', 1, 1, 1, 1)"),
        "ZDER");
  db::Table<CATRecord> cat;
  for (int y = kYear - years; y < kYear; ++y)
    for (int m = 1; m <= 12; ++m) {
      cat.clear();
      cat.ANO = std::to_string(y);
      cat.MES = fmt::format("{:02}", m);
      cat.F_INI = rt::date(m, 1, y);
      cat.F_FIN = rt::date(m + 1, 0, y);
      cat.TIPO_PLANILLA = "I";
      if (!cat.add()) check(cat.status(), "CAT");
    }
  check(db::execute("ANALYZE"), "ANALYZE");
}

void BM_Authorise(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  const int years = static_cast<int>(state.range(1));
  for (auto _ : state) {
    build(n, years, static_cast<int>(state.range(2)));
    std::filesystem::remove(suite::run_log_file());
    const computation::AuthorisationSettings settings = computation::read_authorisation_settings();
    run::Result r;
    bool ok = false;
    const uint64_t prepared = db::statements_prepared();
    const bench::Measured m = bench::measure(
        n,
        [&] {
          r = computation::authorise({.TIPO_LIQ = "Global", .TIPO_AUTORIZA = {}}, settings);
          return r.ok();
        },
        ok);
    if (!ok) state.SkipWithError(("run not completed: " + r.reasons.front()).c_str());
    bench::report(state, n, m);
    // Bound statements prepared (one per shape and session; none again once all are).
    state.counters["prepared_per_settlement"] =
        static_cast<double>(db::statements_prepared() - prepared) / n;
    state.counters["closed"] = db::scalar_number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'");
    state.counters["cat_rows"] = 12.0 * (years + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunSession session("authorisation");
  computation::register_procedures();

  bench::Engines engines("authorisation");
  g_engines = &engines;
  for (const Engine& e : engines.list()) {
    for (const std::vector<int64_t>& args : bench::sizes())
      bench::register_run("global", BM_Authorise, e, {args[0], 0, args[1]});
    for (int years : {9, 99}) bench::register_run("global_cat", BM_Authorise, e, {1000, years, 0});
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
