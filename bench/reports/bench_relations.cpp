// The payment relations (by break and by bank) over 1,000 and 10,000 settlements of 5 lines
// each, on the engines of ../engines.h: the time to the preview ready and the statements sent
// per settlement (db::statements_sent()). Beside it, in the same run, the floor: one plain
// prepared query reading the same lines with their header and the employee's name. Goal on
// SQLite: time/floor within 4; ten times the settlements in at most 12 times the time.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "documents/documents.h"
#include "engines.h"
#include "payments/payments.h"
#include "payments/relpag_rows.h"
#include "platform/db/connection.h"
#include "platform/db/literal.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/output_folder.h"

namespace {

using bench::check;
using bench::Engine;
// Set once by main to an Engines object that lives there until the benchmarks have run.
// BM_Relation must select an engine through it before build asks for the current one.
bench::Engines* g_engines = nullptr;

constexpr int kLines = 5;

// The one retirement day: build stores it in each settlement, and the report scope and the floor
// use it as both ends of their range, so both cover the whole table.
rt::Date retired_on() {
  return rt::date(6, 30, 2024);
}

// n employees with one settlement each (state '2', bank 07, form TR) of kLines lines: four
// earnings and a deduction.
void build(int n) {
  // Emptied first because build runs again for each change of size or engine; leftover settlements
  // would also get new lines from the unfiltered LQE product below.
  std::string text;
  for (const char* t : {"LQD", "LQE", "EMP", "CPT", "BCO", "ZUSU", "ZDER"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  // One grant per relation, under the same user and application that main puts in ZEF.
  for (const char* p : {"KLLD:RelPagLiqDef", "KLLD:RelPagLiqDefBan"})
    check(db::execute(fmt::format("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, "
                                  "A_MOD, A_BOR, A_VERONLY) VALUES ('ANA', 'NOMINA', '{}', 1, 1, "
                                  "1, 1)",
                                  p)),
          "ZDER");
  check(db::execute("INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO) VALUES ('0010', 'Sueldo', "
                    "'1'); INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO) VALUES ('0020', "
                    "'Descuento', '2'); INSERT INTO BCO (BANCO, DESCRIPCION) VALUES ('07', "
                    "'BANCO SIETE')"),
        "CPT");
  const bool pg = g_engines->current()->pg();
  // Both forms yield a table n with a column i from 0 to n - 1, ends included: for 1000, i runs 0
  // to 999. The count must be at least 1, since the recursive form always emits its first row 0
  // while generate_series(0, -1) emits none.
  const std::string numbers =
      pg ? fmt::format("(SELECT generate_series(0, {}) AS i) n", n - 1)
         : fmt::format(
               "(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i "
               "< {}) SELECT i FROM s) n",
               n - 1);
  // Zero padding gives the same code on both engines, 42 becoming E0000042, and makes text order
  // equal numeric order.
  const std::string emp = pg ? "'E' || lpad((n.i)::text, 7, '0')" : "printf('E%07d', n.i)";
  check(db::execute(fmt::format("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, CTA_BCO, CDGCIA) "
                                "SELECT {0}, 'APELLIDO', 'NOMBRE', {0}, 'CIA1' FROM {1}",
                                emp, numbers)),
        "EMP");
  const std::string day = db::date_literal(retired_on());
  check(db::execute(fmt::format(
            "INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, ESTADO, FORMAPAGO, BANCO, SUCURSAL, "
            "INDRELIQ) SELECT {}, {}, {}, '2', 'TR', '07', 'S1', ' ' FROM {}",
            emp, day, day, numbers)),
        "LQE");
  // A product without a join condition: each settlement gets all five rows of c, so 1000
  // settlements make 5000 lines, each with 1900 under concept 0010 and 150 under 0020. It reads
  // CNS back from LQE, so the headers must already be there.
  check(db::execute(fmt::format(
            "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, ESTADO) SELECT "
            "LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, c.code, c.valor, ' ' FROM LQE, (SELECT '0010' "
            "AS code, 1000 AS valor UNION ALL SELECT '0010', 200 UNION ALL SELECT '0010', 300 "
            "UNION ALL SELECT '0010', 400 UNION ALL SELECT '0020', 150) c")),
        "LQD");
}

// The floor: the same lines with their header and the employee's name, one prepared query.
double floor_ms() {
  soci::session& sql = db::native_session();
  const std::string day = db::date_literal(retired_on());
  // The clock starts before the prepare, so the floor includes preparing, executing and fetching;
  // only the date literal is left out.
  const auto t0 = std::chrono::steady_clock::now();
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT LQE.CNS, LQE.EMPLEADO, LQD.CONCEPTO, LQD.VALOR, EMP.APELLIDO, "
                      "EMP.NOMBRE, EMP.CTA_BCO FROM LQE, LQD, EMP WHERE LQD.CNS_LQE = LQE.CNS "
                      "AND EMP.EMPLEADO = LQE.EMPLEADO AND LQE.ESTADO = '2' AND LQE.F_RETIRO "
                      "BETWEEN " +
                          day + " AND " + day + " ORDER BY LQE.EMPLEADO, LQE.F_RETIRO");
  long long seen = 0;
  // Adds one per row, which forces the whole result to be fetched.
  for (const soci::row& r : rows) seen += r.size() > 0;
  benchmark::DoNotOptimize(seen);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Relation(benchmark::State& state, const Engine* e, payments::Relation which) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  static const Engine* built_on = nullptr;
  static int built = 0;
  // Only the last engine and size are remembered. In main's order the sizes alternate between 1000
  // and 10000, so each benchmark rebuilds; repetitions of a single one reuse the data.
  if (built_on != e || built != n) {
    build(n);
    built_on = e;
    built = n;
  }
  // This scope has to match what build wrote (state 2, form TR, bank 07), or the relation would
  // cover fewer lines than the floor.
  GLO.FCH = "R";
  GLO.F_D = retired_on();
  GLO.F_H = retired_on();
  GLO.CODESTADO = "2";
  GLO.FORMAPAGO = "TR";
  GLO.DESDE = "07";
  GLO.HASTA = "07";
  GLO.TOMA_SUC = 0;
  GLO.FILTRADO.clear();
  GLO.ORDEN.clear();
  GLO.QCL.free();
  double ms = 0, floor = 0;
  uint64_t statements = 0;
  for (auto _ : state) {
    ui::ScriptDisplay script;
    documents::testing::expect_windows(script);
    // Read just before the run and subtracted before floor_ms is called, so the floor's query
    // never enters the count.
    const uint64_t before = db::statements_sent();
    const auto t0 = std::chrono::steady_clock::now();
    const auto got =
        documents::testing::run(payments::relation_definition(which),
                                payments::relation_work(which), {.destination = "Oficina"}, script);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    statements += db::statements_sent() - before;
    if (!got.result.ok()) state.SkipWithError("the relation did not complete");
    // The floor runs inside the library's timed loop, so the library's own time column includes
    // it; preview_ms is the relation alone.
    floor += floor_ms();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["preview_ms"] = ms / runs;
  state.counters["floor_ms"] = floor / runs;
  // Both are sums over the same iterations, so the run count cancels out.
  state.counters["floor_ratio"] = floor > 0 ? ms / floor : 0;
  // Dividing by the double runs first keeps the fraction: 5000 statements over 2 runs of 1000
  // settlements give 2.5.
  state.counters["statements_per_settlement"] = statements / runs / n;
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  // The process id in the name keeps simultaneous runs out of each other's folder.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / fmt::format("klld-bench-relaciones-{}", ::getpid());
  std::filesystem::create_directories(out);
  suite::set_output_folder(out.string());
  bench::Engines engines("relaciones");
  g_engines = &engines;
  // Each benchmark keeps the address of its engine, so the list must stay alive until
  // RunSpecifiedBenchmarks returns.
  for (const Engine& e : engines.list())
    for (payments::Relation r : {payments::Relation::ByBreak, payments::Relation::ByBank})
      for (int n : {1000, 10000})
        benchmark::RegisterBenchmark(
            fmt::format("{}/{}", e.name,
                        r == payments::Relation::ByBreak ? "RelPagLiqDef" : "RelPagLiqDefBan")
                .c_str(),
            BM_Relation, &e, r)
            ->Arg(n)
            ->ArgName("settlements")
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // With an error code, a failed removal does not throw and the exit status stays 0.
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  return 0;
}
