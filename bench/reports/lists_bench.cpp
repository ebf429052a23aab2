// The employee lists liq630r and liq640 over 100, 1,000 and 10,000 settlements (one employee
// each, retired in June 2024) of 10 and 30 lines, with no criteria and with three line
// criteria (department, cost centre, area), on the engines of ../engines.h: the time from the
// statement to the finished pages (what the preview then shows), rows and pages per second,
// and the statements sent per line read (the list's own: the funds query and the keyed reads
// of header and employee, the descriptions once per code; with criteria also the break
// descriptions of each line). Beside it, in the same run, the floor: one plain prepared
// statement reading the same lines with their header and employee; list/floor is the list's
// time over the floor's.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "classification/catalogues.h"
#include "documents/liq630r_liq640.h"
#include "platform/db/connection.h"
#include "platform/db/literal.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "settlement/criteria_sql.h"
#include "shared/lqd.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::check;
using bench::Engine;
using documents::ListKind;
bench::Engines* g_engines = nullptr;

rt::Date first_day() {
  return rt::date(6, 1, 2024);
}
rt::Date last_day() {
  return rt::date(6, 30, 2024);
}

// n settlements, settlement i of employee i retired on day i % 30 of June 2024, closed when i
// is even; each with `lines` lines over five departments, cost centres and areas; the
// employees over 20 jobs and 5 funds.
void build(int n, int lines) {
  std::string text;
  for (const char* t : {"LQD", "LQE", "EMP", "FEM", "FNC", "OFI", "DPT", "CCO", "ARE"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  const bool pg = g_engines->current()->pg();
  const auto numbers = [pg](int count) {
    return pg ? fmt::format("(SELECT generate_series(0, {}) AS i) n", count - 1)
              : fmt::format(
                    "(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < "
                    "{}) SELECT i FROM s) n",
                    count - 1);
  };
  const auto code = [pg](const char* prefix, const std::string& number, int width) {
    return pg ? fmt::format("'{}' || lpad(({})::text, {}, '0')", prefix, number, width)
              : fmt::format("'{}' || printf('%0{}d', {})", prefix, width, number);
  };
  const std::string retired =
      pg ? "DATE '2024-06-01' + (n.i % 30)"
         : "CAST(strftime('%Y%m%d', '2024-06-01', '+' || (n.i % 30) || ' days') AS INTEGER)";
  check(db::execute(fmt::format(
            "INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, OFICIO, CCOSTO, DOCTO_IDENT) SELECT "
            "{}, 'APELLIDO', 'NOMBRE', {}, 'CC1', {} FROM {}",
            code("E", "n.i", 7), code("OF", "n.i % 20", 2), code("", "n.i", 10), numbers(n))),
        "EMP");
  check(db::execute(fmt::format("INSERT INTO FEM (EMPLEADO, FONDO) SELECT {}, {} FROM {}",
                                code("E", "n.i", 7), code("F", "n.i % 5", 1), numbers(n))),
        "FEM");
  check(db::execute(fmt::format("INSERT INTO FNC (FONDO, DESCRIPCION) SELECT {}, 'FONDO' FROM {}",
                                code("F", "n.i", 1), numbers(5))),
        "FNC");
  check(db::execute(fmt::format("INSERT INTO OFI (OFICIO, DESCRIPCION) SELECT {}, 'OFICIO' FROM "
                                "{}",
                                code("OF", "n.i", 2), numbers(20))),
        "OFI");
  for (const char* t : {"DPT", "CCO", "ARE"}) {
    const std::string column = std::string(t) == "DPT"   ? "DPTO"
                               : t == std::string("CCO") ? "CCOSTO"
                                                         : "AREA";
    check(db::execute(fmt::format("INSERT INTO {} ({}, DESCRIPCION) SELECT {}, 'X' FROM {}", t,
                                  column, code("D", "n.i", 1), numbers(5))),
          t);
  }
  check(db::execute(fmt::format("INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, F_INGRESO, CCOSTO, "
                                "ESTADO, INDRELIQ) SELECT {}, {}, {}, {}, 'CC1', CASE WHEN n.i % "
                                "2 = 0 THEN '2' ELSE ' ' END, ' ' FROM {}",
                                code("E", "n.i", 7), retired, retired, retired, numbers(n))),
        "LQE");
  check(db::execute(fmt::format(
            "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, ESTADO, DPTO, CCOSTO, AREA, "
            "VALOR) SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, {}, ' ', {}, {}, {}, 1000 FROM "
            "LQE, {}",
            code("", "n.i", 4), code("D", "(LQE.CNS + n.i) % 5", 1), code("D", "n.i % 5", 1),
            code("D", "LQE.CNS % 5", 1), numbers(lines))),
        "LQD");
  check(db::execute(pg ? "ANALYZE LQD; ANALYZE LQE; ANALYZE EMP; ANALYZE FEM" : "ANALYZE"),
        "ANALYZE");
}

// The three line criteria chosen over every value, or none.
void criteria(bool three) {
  GLO.QCL.free();
  classification::prepare_queue(classification::Catalogue::ReportLines);
  if (three) {
    int priority = 0;
    for (int i = 1; GLO.QCL.get(i); ++i) {
      const std::string label = rt::clip(GLO.QCL.buf.CLASIFICA);
      if (label != "Depto" && label != "CCosto" && label != "Area") continue;
      GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = ++priority;
      GLO.QCL.buf.DESDE = "D0";
      GLO.QCL.buf.HASTA = "D9";
      GLO.QCL.put();
    }
    GLO.QCL.sort(suite::qcl_llave());
  }
  if (!classification::build_filter_and_order({.tables = {"LQD", "LQE"}}).ok) std::exit(1);
}

// The floor: the lines of the range with their header and employee, every row read.
long floor_rows(ListKind kind, double& ms) {
  soci::session& sql = db::native_session();
  std::string text =
      "SELECT LQD.*, LQE.*, EMP.* FROM LQD JOIN LQE ON LQD.CNS_LQE = LQE.CNS LEFT JOIN EMP ON "
      "EMP.EMPLEADO = LQE.EMPLEADO WHERE LQE.F_RETIRO BETWEEN " +
      db::date_literal(first_day()) + " AND " + db::date_literal(last_day());
  if (kind == ListKind::Confirmed) text += " AND LQE.ESTADO = '2'";
  text += " ORDER BY LQE.EMPLEADO, LQE.F_RETIRO";
  long rows = 0;
  const auto t0 = Clock::now();
  soci::rowset<soci::row> rs = (sql.prepare << text);
  for (const soci::row& r : rs) rows += r.size() > 0;
  ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return rows;
}

void BM_List(benchmark::State& state, const Engine* e, ListKind kind) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  static const Engine* built_on = nullptr;
  static int built_n = 0, built_lines = 0;
  if (built_on != e || built_n != n || built_lines != lines) {
    build(n, lines);
    built_on = e;
    built_n = n;
    built_lines = lines;
  }
  criteria(state.range(2) != 0);
  const documents::ListScope scope{.date_kind = "R",
                                   .from = first_day(),
                                   .to = last_day(),
                                   .filter = GLO.FILTRADO.text(),
                                   .order = GLO.ORDEN.text(),
                                   .self_service = {},
                                   .date_picture = {}};
  const report::Layout& layout =
      kind == ListKind::General ? documents::liq630r_layout() : documents::liq640_layout();
  double list_ms = 0, floor_ms = 0;
  long rows = 0, pages = 0, floor_read = 0;
  uint64_t statements = 0;
  for (auto _ : state) {
    const uint64_t sent = db::statements_sent();
    const auto t0 = Clock::now();
    auto r = report::Report::open(layout);
    documents::EmployeeList list(kind, *r);
    long read = 0;
    if (!LQD.sql(documents::list_statement(kind, scope))) {
      state.SkipWithError(LQD.driver_error().c_str());
      break;
    }
    while (LQD.next()) {
      ++read;
      list.row();
    }
    list.finish();
    const report::Document doc = r->finish();
    list_ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    statements += db::statements_sent() - sent;
    rows += read;
    pages += doc.page_count();
    state.PauseTiming();
    double f = 0;
    floor_read = floor_rows(kind, f);
    floor_ms += f;
    if (floor_read != read) {
      state.SkipWithError(
          fmt::format("the list read {} lines, the floor {}", read, floor_read).c_str());
      break;
    }
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["list_ms"] = list_ms / runs;
  state.counters["floor_ms"] = floor_ms / runs;
  state.counters["list/floor"] = list_ms / floor_ms;
  state.counters["rows_per_s"] = rows / (list_ms / 1000);
  state.counters["pages_per_s"] = pages / (list_ms / 1000);
  state.counters["pages"] = pages / runs;
  state.counters["stmts/line"] = static_cast<double>(statements) / rows;
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  GLO.FORMATFECHA = "@D12";
  bench::Engines engines("lists");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (int n : {100, 1000, 10000})
      for (int lines : {10, 30})
        for (ListKind kind : {ListKind::General, ListKind::Confirmed})
          for (int three : {0, 3})
            benchmark::RegisterBenchmark(
                fmt::format("{}/{}", e.name, kind == ListKind::General ? "liq630r" : "liq640")
                    .c_str(),
                BM_List, &e, kind)
                ->Args({n, lines, three})
                ->ArgNames({"settlements", "lines", "criteria"})
                ->Iterations(n >= 10000 ? 1 : 3)
                ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
