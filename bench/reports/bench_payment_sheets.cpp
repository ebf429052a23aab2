// The payment sheets (KLLD:CptLiqDef, KLLD:CptLiqRes) and the concept totals
// (KLLD:TotCptLiqDef) over 100, 1,000 and 10,000 closed settlements of 10 and 30 lines, on
// SQLite and, with KLLD_TEST_PG, on PostgreSQL, with the direct-contract switch
// Fc025:Mnj_Contrat 'N' and 'S' (one contract-history query per employee): the time to the
// preview ready, lines per second, statements per line, the pages, the export rows and the
// peak memory while they are kept. Floor in the same run: one plain prepared query reading the
// same lines with their header and employee (floor_ratio = report time / floor time; goals on
// SQLite: within 4x for the sheets, 3x for the totals; ten times the settlements within 12x
// the time).
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "documents/documents.h"
#include "engines.h"
#include "measure.h"
#include "payments/cptliqdef_sheet.h"
#include "platform/db/connection.h"
#include "platform/db/literal.h"
#include "platform/db/native.h"
#include "platform/ui/script_display.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "support/fixture/settlements.h"

namespace {

struct Kind {
  const char* name;
  const documents::ReportDefinition* definition;
  void (*work)(documents::ReportRun&);
};
const Kind kKinds[] = {{"CptLiqDef", &payments::kCptLiqDef, payments::cptliqdef_work},
                       {"CptLiqRes", &payments::kCptLiqRes, payments::cptliqres_work},
                       {"TotCptLiqDef", &payments::kTotCptLiqDef, payments::totcpt_work}};

const fixture::Size size_of(int settlements, int lines) {
  return {.employees = settlements, .lines = lines, .state = "2"};
}

// The scope a launcher leaves: the month of the fixture's retirements, closed settlements,
// every concept.
void scope(const fixture::Size& s) {
  GLO.FCH = "R";
  GLO.F_D = rt::date(s.month, 1, s.year);
  GLO.F_H = rt::date(s.month, 28, s.year);
  GLO.CODESTADO = "2";
  GLO.RANGO_CPT = "0";
  GLO.DESDE_CPT = "0000";
  GLO.HASTA_CPT = "9999";
  GLO.FILTRADO = "";
  GLO.ORDEN = "";
  GLO.QCL.free();
}

// The floor: the same lines with their header's date and state and their employee's name, by
// one prepared statement, every value read.
double floor_ms(const fixture::Size& s, long long& rows) {
  soci::session& sql = db::native_session();
  const std::string from = db::date_literal(rt::date(s.month, 1, s.year));
  const std::string to = db::date_literal(rt::date(s.month, 28, s.year));
  rows = 0;
  return bench::millis([&] {
    soci::rowset<soci::row> rs =
        (sql.prepare << fmt::format("SELECT LQD.EMPLEADO, LQD.CONCEPTO, LQD.VALOR, LQD.HORAS, "
                                    "LQE.F_LIQ, LQE.ESTADO, EMP.APELLIDO, EMP.NOMBRE FROM LQD "
                                    "JOIN LQE ON LQE.CNS = LQD.CNS_LQE JOIN EMP ON "
                                    "EMP.EMPLEADO = LQD.EMPLEADO WHERE LQE.F_RETIRO BETWEEN {} "
                                    "AND {} ORDER BY LQD.EMPLEADO, LQD.F_RETIRO, LQD.CONCEPTO",
                                    from, to));
    size_t bytes = 0;
    for (const soci::row& r : rs) {
      for (size_t i = 0; i < r.size(); ++i)
        if (r.get_indicator(i) == soci::i_ok &&
            r.get_properties(i).get_data_type() == soci::dt_string)
          bytes += r.get<std::string>(i).size();
      ++rows;
    }
    benchmark::DoNotOptimize(bytes);
  });
}

void BM_Sheet(benchmark::State& state, const bench::Engine* engine, const Kind* kind) {
  const int settlements = static_cast<int>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  const bool contracts = state.range(2) != 0;
  const fixture::Size size = size_of(settlements, lines);
  // A database of its own per size: the fixture writes into an empty schema.
  bench::Engines engines(fmt::format("hojas{}_{}_{}", engine->name, settlements, lines));
  const bench::Engine* e = nullptr;
  for (const bench::Engine& x : engines.list())
    if (x.name == engine->name) e = &x;
  if (!e) {
    state.SkipWithError("engine not available");
    return;
  }
  engines.use(*e);
  fixture::build(size);
  for (const Kind& k : kKinds) fixture::grant_right("ANA", k.definition->procedure);
  fixture::set_user_variable("Fc025:Mnj_Contrat", contracts ? "S" : "N");
  db::execute(e->pg() ? "ANALYZE" : "ANALYZE");

  double ms = 0, floor = 0;
  long long floor_rows = 0;
  uint64_t statements = 0;
  documents::testing::Capture got;
  double peak = 0;
  for (auto _ : state) {
    scope(size);
    ui::ScriptDisplay script;
    documents::testing::expect_windows(script);
    const uint64_t before = db::statements_sent();
    bench::reset_peak_rss();
    ms = bench::millis(
        [&] { got = documents::testing::run(*kind->definition, kind->work, {}, script); });
    peak = bench::peak_rss_mb();
    statements = db::statements_sent() - before;
    floor = floor_ms(size, floor_rows);
    if (!got.result.ok())
      state.SkipWithError(
          ("the report did not complete: " +
           (got.result.reasons.empty() ? std::string() : got.result.reasons.front()))
              .c_str());
  }
  const double total_lines = static_cast<double>(settlements) * lines;
  state.counters["ms"] = ms;
  state.counters["floor_ms"] = floor;
  state.counters["floor_ratio"] = floor > 0 ? ms / floor : 0;
  state.counters["lines_per_s"] = total_lines / (ms / 1000);
  state.counters["statements_per_line"] = static_cast<double>(statements) / total_lines;
  state.counters["pages"] = static_cast<double>(got.pages.size());
  state.counters["export_rows"] = static_cast<double>(got.export_rows.size());
  state.counters["peak_rss_mb"] = peak;
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";  // the application fixture::grant_right grants in
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;
  static const bench::Engine sqlite{"sqlite", "", {}, {}};
  static const bench::Engine pg{"pg", "", {}, {}};
  std::vector<const bench::Engine*> engines = {&sqlite};
  if (const char* url = std::getenv("KLLD_TEST_PG"); url && *url) engines.push_back(&pg);
  for (const bench::Engine* e : engines)
    for (const Kind& k : kKinds)
      for (int contracts : {0, 1}) {
        if (contracts && std::string(k.name) == "TotCptLiqDef") continue;  // it reads no SMR
        for (int lines : {10, 30})
          for (int n : {100, 1000, 10000})
            benchmark::RegisterBenchmark(fmt::format("{}/{}", e->name, k.name).c_str(), BM_Sheet, e,
                                         &k)
                ->Args({n, lines, contracts})
                ->ArgNames({"settlements", "lines", "contracts"})
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
      }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
