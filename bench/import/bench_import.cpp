// The header import (KllD:WinImpLQE) of files of 1k, 10k and 100k lines into an LQE that
// already holds 10k or 1M headers of other imports, with the trace off and on, and the same
// file imported again (its earlier import found by the tag and replaced). Beside each run, in
// the same process and on the same database, its floor: the same inserts (and, for the
// re-import, the same deletes) by plain prepared SOCI statements in one transaction.
// Counters: lines_per_s, floor_ratio (run time / floor time), tag_search_ms (the search of
// an earlier import by the tag, which the index keeps flat in the size of LQE). On the
// engines of ../engines.h.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "collective/import_run.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables/run_log.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

constexpr int kEmployees = 1000;

std::string numbers(int n) {
  return g_engines->current()->pg()
             ? fmt::format("(SELECT generate_series(1, {}) AS i) n", n)
             : fmt::format(
                   "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                   "WHERE i < {}) SELECT i FROM s) n",
                   n);
}

std::string code(const char* prefix) {
  return g_engines->current()->pg() ? fmt::format("'{}' || lpad(n.i::text, 6, '0')", prefix)
                                    : fmt::format("printf('{}%06d', n.i)", prefix);
}

// The employees of the files and `headers` headers of other imports.
void build(int headers) {
  std::string text;
  for (const char* t : {"LQD", "LQE", "EMP", "SER", "ESE", "ZUSU", "ZDER", "VSV"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute(fmt::format("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, ESTADO, TIPO_NOM, "
                                "CLASE_NOM, DPTO, CDGCIA) SELECT {}, 'APELLIDO', 'NOMBRE', ' ', "
                                "'01', '01', 'D1', 'CIA1' FROM {}",
                                code("E"), numbers(kEmployees))),
        "EMP");
  check(db::execute(fmt::format("INSERT INTO LQE (EMPLEADO, ESTADO, INDRELIQ, OBSERVACION) "
                                "SELECT {}, ' ', ' ', 'otra importacion ' || (n.i % 500) FROM {}",
                                code("B"), numbers(headers))),
        "LQE");
  check(db::execute(g_engines->current()->pg() ? "ANALYZE LQE; ANALYZE EMP" : "ANALYZE"),
        "ANALYZE");
}

// A file of n lines over the employees, each line a retirement date of its own.
std::string write_file(int n) {
  const std::string path = fmt::format("/tmp/klld-bench-import-{}-{}.txt", ::getpid(), n);
  std::ofstream out(path, std::ios::binary);
  const rt::Date first = rt::date(1, 1, 2026);
  for (int i = 0; i < n; ++i) {
    const rt::Date d = first + i / kEmployees;
    const std::string day = fmt::format("{:02}{:02}{:04}", rt::day(d), rt::month(d), rt::year(d));
    const std::string line =
        fmt::format("{:<20}{}{}01{:<8}{}{:<8}{:<16}{:<8}S{}{}{:<255}",
                    fmt::format("E{:06}", i % kEmployees + 1), day, day, "20260101", day,
                    "20260101", "EFECTIVO", "", day, day, "Observacion");
    out << line << "\r\n";
  }
  return path;
}

double import(const std::string& file, bool trace) {
  collective::ImportRun r;
  r.date = rt::date(3, 17, 2026);
  r.file = file;
  r.settings.same_date = "S";
  r.settings.other = "N";
  r.settings.observ = "N";
  r.settings.trace = trace;
  const std::string log = file + ".log";
  std::filesystem::remove(log);
  RRU.name(log);
  double ms = 0;
  {
    shared::Run m(collective::kImportProcedure, run::Mode::Web);
    ms = bench::millis([&] { collective::run_import(m, r); });
    if (!m.ctx().result().ok())
      std::fprintf(stderr, "import failed: %s\n",
                   m.ctx().result().reasons.empty() ? "" : m.ctx().result().reasons[0].c_str());
  }
  std::filesystem::remove(log);
  return ms;
}

// The floor: n prepared inserts of the columns the import fills, in one transaction; with
// `replace`, first the prepared deletes of the earlier import's lines and headers.
double floor(int n, const std::string& tag, bool replace) {
  soci::session& sql = db::native_session();
  return bench::millis([&] {
    soci::transaction tx(sql);
    if (replace) {
      sql << "DELETE FROM LQD WHERE CNS_LQE IN (SELECT CNS FROM LQE WHERE OBSERVACION = :t)",
          soci::use(tag);
      sql << "DELETE FROM LQE WHERE OBSERVACION = :t", soci::use(tag);
    }
    std::string employee, text = "X", obs = tag;
    int hsl = 0;
    soci::statement st =
        (sql.prepare << "INSERT INTO LQE (EMPLEADO, ESTADO, INDRELIQ, MOT_RETIRO, PER_PRO_ULP, "
                        "PER_PRO_ACUM, FORMAPAGO, INDAFECTSS, TIPO_NOM, CLASE_NOM, DPTO, CCOSTO, "
                        "OFICIO, BANCO, CTA_BCO, OBSERVACION, USUARIO, CNSHSL) VALUES (:e, ' ', "
                        "' ', :t, :t, :t, :t, :t, :t, :t, :t, :t, :t, :t, :t, :o, :t, :h)",
         soci::use(employee, "e"), soci::use(text, "t"), soci::use(obs, "o"), soci::use(hsl, "h"));
    for (int i = 0; i < n; ++i) {
      employee = fmt::format("E{:06}", i % kEmployees + 1);
      hsl = i;
      st.execute(true);
    }
    tx.commit();
  });
}

// The search of one tag, as the import sends it, timed alone.
double tag_search(const std::string& tag) {
  return bench::millis([&] {
    db::Table<LQERecord> q;
    q.sql("SELECT * FROM LQE  WHERE  LQE.OBSERVACION    = " + FNSQLFMT(tag));
    while (q.next()) {
    }
  });
}

void BM_Import(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int lines = static_cast<int>(state.range(0));
  const int headers = static_cast<int>(state.range(1));
  const bool trace = state.range(2) != 0;
  const bool again = state.range(3) != 0;
  const std::string file = write_file(lines);
  const std::string tag = collective::import_tag(rt::date(3, 17, 2026), file);
  double run_ms = 0, floor_ms = 0, search_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    build(headers);
    if (again) import(file, false);
    search_ms += tag_search(tag);
    state.ResumeTiming();
    run_ms += import(file, trace);
    state.PauseTiming();
    const double written =
        db::scalar_number("SELECT COUNT(*) FROM LQE WHERE OBSERVACION = " + FNSQLFMT(tag));
    if (written != lines) state.SkipWithError(fmt::format("{} headers written", written).c_str());
    // The floor on the same database: the run's headers are its earlier import.
    if (!again) check(db::execute("DELETE FROM LQE WHERE OBSERVACION = " + FNSQLFMT(tag)), "DEL");
    floor_ms += floor(lines, tag, again);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines_per_s"] = 1000.0 * lines * runs / run_ms;
  state.counters["floor_ms"] = floor_ms / runs;
  state.counters["floor_ratio"] = run_ms / floor_ms;
  state.counters["tag_search_ms"] = search_ms / runs;
  std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  bench::Engines engines("import");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (int headers : {10000, 1000000})
      for (int lines : {1000, 10000, 100000})
        for (int trace : {0, 1})
          for (int again : {0, 1})
            benchmark::RegisterBenchmark(fmt::format("{}/import", e.name).c_str(), BM_Import, &e)
                ->Args({lines, headers, trace, again})
                ->ArgNames({"lines", "lqe", "trace", "again"})
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
