// The special re-settlement receipt Klld:RptLqeRlqEsp over N automatic re-settlements of 10
// lines (one employee each), from the start of the run until the preview is ready. The floor,
// in the same run, is one plain prepared query reading the same lines with their header and
// employee. Counters: ms, floor_ms, floor_ratio (run over floor), work_ms and work_ratio (the
// receipt's own work inside the frame's run, and over the floor), pages and
// statements_per_receipt (the header query, the funds query, one lines query per settlement
// and the structure value of its cost-centre line: flat in N; the structure definition is
// read once per run).
//
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server. N is 100 and 1,000;
// KLLD_BENCH_LARGE=1 adds 10,000.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "documents/report_testing.h"
#include "documents/rptlqerlqesp.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/ui/script_display.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

const fixture::Size size(int n) {
  return {.employees = n, .lines = 10, .state = "1"};
}

void build(int n) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  fixture::build(size(n));
  // Every settlement an automatic re-settlement of one revised before, its lines on a cost
  // centre described through the structure.
  check(db::execute("UPDATE LQE SET INDRELIQ = '1'"), "UPDATE LQE");
  check(db::execute("UPDATE LQD SET VALOR_RELIQ = VALOR - 10, CCOSTO = 'C1', PROYECTO = ''"),
        "UPDATE LQD");
  check(db::execute("INSERT INTO DTR (INDICE, CODIGO, DESCRIPCION, IND_CIA) VALUES "
                    "('Ccosto', 'CCO', 'Centro de Costo', 0)"),
        "DTR");
  check(db::execute("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION, TERCERO) VALUES "
                    "('Ccosto', 'C1', 'ADMINISTRACION', '')"),
        "DTS");
  if (!fixture::grant_right("ANA", "Klld:RptLqeRlqEsp")) std::exit(1);
  check(db::execute("ANALYZE"), "ANALYZE");
}

// The same lines, their header and their employee, read once by a prepared statement.
long long floor_rows() {
  soci::session& sql = db::native_session();
  soci::rowset<soci::row> rows = sql.prepare
                                 << "SELECT LQD.CONCEPTO, LQD.VALOR, LQD.VALOR_RELIQ, LQD.HORAS, "
                                    "LQD.HORAS_RELIQ, LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, "
                                    "EMP.APELLIDO, EMP.NOMBRE, EMP.DOCTO_IDENT FROM LQD JOIN LQE "
                                    "ON LQD.CNS_LQE = LQE.CNS JOIN EMP ON EMP.EMPLEADO = "
                                    "LQE.EMPLEADO WHERE LQE.INDRELIQ = '1' ORDER BY "
                                    "LQE.EMPLEADO, LQD.CNS";
  long long count = 0;
  for (const soci::row& r : rows) count += r.size() > 0;
  return count;
}

void BM_Receipt(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n);
    const fixture::Size s = size(n);
    GLO.FCH = "R";
    GLO.F_D = rt::date(s.month, 1, s.year);
    GLO.F_H = rt::date(s.month, 28, s.year);
    GLO.TPCLASIF = "D";
    GLO.LQEESTADO = "N";
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
    GLO.QCL.free();
    ui::ScriptDisplay script;
    documents::testing::expect_windows(script);
    documents::testing::Capture got;
    const uint64_t before = db::statements_sent();
    double work_ms = 0;
    const documents::ReportWork timed = [&](documents::ReportRun& run) {
      work_ms = bench::millis([&] { documents::rptlqerlqesp_work(run); });
    };
    const double ms = bench::millis(
        [&] { got = documents::testing::run(documents::kRptLqeRlqEsp, timed, {}, script); });
    const uint64_t statements = db::statements_sent() - before;
    if (!got.result.ok() || static_cast<int>(got.pages.size()) != n)
      state.SkipWithError("the receipts were not printed");
    long long rows = 0;
    const double floor_ms = bench::millis([&] { rows = floor_rows(); });
    if (rows != 10LL * n) state.SkipWithError("the floor read other rows");
    state.SetIterationTime(ms / 1000);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floor_ms;
    state.counters["floor_ratio"] = ms / floor_ms;
    state.counters["work_ms"] = work_ms;
    state.counters["work_ratio"] = work_ms / floor_ms;
    state.counters["pages"] = static_cast<double>(got.pages.size());
    state.counters["statements_per_receipt"] = static_cast<double>(statements) / n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;
  bench::Engines engines("rptlqerlqesp");
  g_engines = &engines;
  std::vector<int64_t> sizes = {100, 1000};
  if (const char* large = std::getenv("KLLD_BENCH_LARGE"); large && std::string(large) == "1")
    sizes.push_back(10000);
  for (const Engine& e : engines.list())
    for (int64_t n : sizes)
      benchmark::RegisterBenchmark(fmt::format("{}/Klld:RptLqeRlqEsp", e.name).c_str(), BM_Receipt,
                                   &e)
          ->Arg(n)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
