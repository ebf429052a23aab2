// The three runs of the processing window over a programming list of N rows in a mix of
// observations (a quarter each: none, "Existe LQE", "Existe con Liquidacion" and "Existe
// Autorizado"), every row marked: "Procesar Marcados" and "Procesar Todos" add and refresh
// headers, "Cancelar Salida" withdraws them with their lines. Counters: those of ../measure.h,
// the floor beside the run (the same LQE and LQD writes, one transaction per row), and the
// statements per row, which stay flat when the "Sucursal AMA" service is found once per run.
//
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server. By default N is
// 1,000; KLLD_BENCH_LARGE=1 adds 10,000 and 50,000.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "../measure.h"
#include "collective/collective.h"
#include "collective/programming_run.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run_log.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

// The fixture's company with one settlement of one line per employee, and the list over its
// employees: row i speaks of employee i's settlement as its observation says.
void build(int n, collective::ProgrammingList& list) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  const fixture::Size size{.employees = n, .lines = 1};
  const fixture::Company c = fixture::build(size);
  check(db::execute("UPDATE LQE SET ESTADO = '2' WHERE CNS % 4 = 3"), "LQE");
  check(db::execute("ANALYZE"), "ANALYZE");
  list.free();
  for (int i = 1; i <= n; ++i) {
    collective::QlqeEntry& r = list.buf;
    r = {};
    r.MARCA = 1;
    r.EMPLEADO = fixture::employee(i);
    r.NOMBRE = "EMPLEADO " + r.EMPLEADO;
    r.F_RETIRO = rt::date(size.month, 15, size.year);
    r.F_LIQ = r.F_RETIRO;
    r.MOT_RETIRO = "02";
    r.PER_PRO_ULP = "20260301";
    r.PER_PRO_ACUM = "20260302";
    r.FORMAPAGO = fixture::kPaymentForm;
    const int cns = c.first_settlement + i - 1;
    switch (cns % 4) {
      case 0:
        break;  // a new header
      case 1:
        r.ESTADO = collective::kExisteLqe;
        r.CNS = cns;
        break;
      case 2:
        r.ESTADO = collective::kExisteConLiquidacion;
        r.CNS = cns;
        break;
      default:
        r.ESTADO = collective::kExisteAutorizado;
        r.CNS = cns;
        break;
    }
    list.add();
  }
}

void BM_Run(benchmark::State& state, const Engine* e, collective::RunKind kind) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  collective::ProgrammingList list;
  for (auto _ : state) {
    build(n, list);
    collective::RunCounts counts;
    bool ok = false;
    const bench::Measured m = bench::measure(
        n,
        [&] {
          counts = collective::run_programming(list, kind, collective::Variant::Programming);
          return counts.failed == 0;
        },
        ok);
    if (!ok) state.SkipWithError("rows not written");
    bench::report(state, n, m);
    state.counters["headers"] = db::scalar_number("SELECT COUNT(*) FROM LQE");
    state.counters["steps"] = counts.headers;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;
  suite::set_run_log_file(fmt::format("/tmp/klld-bench-collective-{}.log", ::getpid()));
  RRU.name(suite::run_log_file());
  shared::set_run_log_opener([](const std::string&) {});

  bench::Engines engines("collective");
  g_engines = &engines;
  const char* large = std::getenv("KLLD_BENCH_LARGE");
  std::vector<int64_t> rows = {1000};
  if (large && std::string(large) == "1") rows.insert(rows.end(), {10000, 50000});
  const std::pair<const char*, collective::RunKind> runs[] = {
      {"marked", collective::RunKind::Marked},
      {"all", collective::RunKind::All},
      {"withdrawal", collective::RunKind::Withdrawal}};
  for (const Engine& e : engines.list())
    for (const auto& [name, kind] : runs)
      for (int64_t n : rows)
        benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, name).c_str(), BM_Run, &e, kind)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(suite::run_log_file());
  return 0;
}
