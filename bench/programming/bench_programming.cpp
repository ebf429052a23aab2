// The selection of a collective programming over N active employees (and one retired in ten)
// with 0 to 3 settlement headers each (a quarter none, then one, two, three) and 0, 20 or 40
// lines on their header at the programmed date, a quarter of those authorised, a tenth of
// the employees on maternity leave; with no criterion, one ("Nomina"), three ("Nomina",
// "Sucursal AMA", "Producto") and all twenty.
// Counters: employees_per_s, statements_per_employee (the run sends its statements once,
// whatever N), floor_per_s and floor_ratio: the floor is the same statement read row by row by
// a plain prepared SOCI statement in the same run, each column taken as the engine gives it.
//
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server. By default N is
// 1,000; KLLD_BENCH_LARGE=1 adds 10,000 and 50,000.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "collective/programming_selection.h"
#include "frame/frame.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

const fixture::Size kSize{.employees = 0, .lines = 19};  // 19 earnings and the loan line

rt::Date retired() {
  return rt::date(kSize.month, 15, kSize.year);
}

void build(int n) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  fixture::Size size = kSize;
  size.employees = n;
  fixture::build(size);
  const auto date = [](int month) {
    return kllq::date_literal(rt::date(month, 15, kSize.year - 1));
  };
  // The headers at the programmed date: a quarter gone, the rest with 20 lines, 40 for a
  // quarter, none for another; a quarter authorised.
  check(db::execute("DELETE FROM LQD WHERE CNS_LQE % 4 = 0; DELETE FROM LQE WHERE CNS % 4 = 0;"
                    "DELETE FROM LQD WHERE CNS_LQE % 4 = 1"),
        "headers");
  check(db::execute("INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, ESTADO) "
                    "SELECT CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, '2' FROM LQD WHERE "
                    "CNS_LQE % 4 = 2"),
        "lines");
  check(db::execute("UPDATE LQE SET ESTADO = '2' WHERE CNS % 4 = 3"), "authorised");
  // Earlier headers: one more for half the employees, two more for a quarter.
  for (const auto& [where, month] :
       std::vector<std::pair<const char*, int>>{{"% 2 = 0", 6}, {"% 4 = 1", 9}, {"% 4 = 1", 11}})
    check(db::execute(fmt::format("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO, INDRELIQ) SELECT "
                                  "EMPLEADO, {}, '2', ' ' FROM EMP WHERE CAST(SUBSTR(EMPLEADO, 2) "
                                  "AS INTEGER) {}",
                                  date(month), where)),
          "earlier");
  check(db::execute("UPDATE EMP SET ESTADO = 'R' WHERE CAST(SUBSTR(EMPLEADO, 2) AS INTEGER) % 10 "
                    "= 9"),
        "retired");
  check(db::execute("INSERT INTO INC (INCAPC, DESCRIPCION, ORIGEN) VALUES ('MAT', 'Maternidad', "
                    "'M')"),
        "INC");
  check(db::execute(fmt::format("INSERT INTO INE (EMPLEADO, INCAPC, F_INICIO, F_FINAL) SELECT "
                                "EMPLEADO, 'MAT', {}, {} FROM EMP WHERE CAST(SUBSTR(EMPLEADO, 2) "
                                "AS INTEGER) % 10 = 3",
                                kllq::date_literal(retired() - 10),
                                kllq::date_literal(retired() + 10))),
        "INE");
  check(db::execute("ANALYZE"), "ANALYZE");
}

std::vector<suite::QclEntry> criteria(int chosen) {
  collective::CriteriaList list;
  collective::fill_criteria(list, collective::Source::Employees);
  std::vector<suite::QclEntry> out = list.entries();
  const std::vector<std::string> three = {"Nomina", "Sucursal AMA", "Producto"};
  int priority = 30;
  for (suite::QclEntry& e : out) {
    const std::string label = rt::clip(e.CLASIFICA);
    const bool in = chosen >= 20 || (chosen >= 1 && label == "Nomina") ||
                    (chosen >= 3 && std::find(three.begin(), three.end(), label) != three.end());
    if (!in) continue;
    e.CNS = e.CNS1 = priority--;
    e.DESDE = label == "Nomina" ? "0101" : "";
    e.HASTA = label == "Nomina" ? "0101" : "ZZZZZZZZ";
  }
  collective::CriteriaList sorted;
  for (const suite::QclEntry& e : out) {
    sorted.buf = e;
    sorted.add();
  }
  collective::sort_criteria(sorted, collective::Source::Employees);
  return sorted.entries();
}

collective::Programming programming() {
  collective::Programming p;
  p.retirement = retired();
  p.settlement = retired();
  p.last_payment = retired();
  p.motive = "02";
  p.last_payment_period = "20260301";
  p.accumulation_period = "20260302";
  p.payment_form = fixture::kPaymentForm;
  p.social_security = "S";
  return p;
}

// The floor: the statement's rows read by plain SOCI, every column taken.
size_t floor_read(const std::string& statement) {
  soci::session& sql = db::native_session();
  soci::rowset<soci::row> rows = sql.prepare << statement;
  size_t n = 0, sink = 0;
  for (const soci::row& r : rows) {
    ++n;
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (r.get_indicator(i) == soci::i_null) continue;
      switch (r.get_properties(i).get_data_type()) {
        case soci::dt_string:
          sink += r.get<std::string>(i).size();
          break;
        case soci::dt_integer:
          sink += static_cast<size_t>(r.get<int>(i));
          break;
        case soci::dt_long_long:
          sink += static_cast<size_t>(r.get<long long>(i));
          break;
        case soci::dt_double:
          sink += static_cast<size_t>(r.get<double>(i));
          break;
        case soci::dt_date:
          sink += static_cast<size_t>(r.get<std::tm>(i).tm_mday);
          break;
        default:
          break;
      }
    }
  }
  benchmark::DoNotOptimize(sink);
  return n;
}

void BM_Selection(benchmark::State& state, const Engine* e, int chosen) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  // The selection writes nothing: one company per engine and size serves every criteria set.
  static std::map<const Engine*, int> built;
  if (built[e] != n) {
    build(n);
    built[e] = n;
  }
  const std::vector<suite::QclEntry> qcl = criteria(chosen);
  const collective::SelectionSql sql =
      collective::selection_sql(qcl, collective::Source::Employees);
  if (!sql.ok) {
    state.SkipWithError(sql.error.c_str());
    return;
  }
  const collective::Programming values = programming();
  const std::optional<std::string> service = frame::find_ama_service();
  {
    // Once untimed, so that the run and its floor both find the engine's caches warm.
    collective::ProgrammingList warm;
    collective::select_employees(values, sql, collective::Source::Employees, service, warm);
  }
  for (auto _ : state) {
    collective::ProgrammingList list;
    const uint64_t before = db::statements_sent();
    const double ms = bench::millis([&] {
      collective::select_employees(values, sql, collective::Source::Employees, service, list);
    });
    const uint64_t statements = db::statements_sent() - before;
    const std::string statement =
        collective::selection_statement(values, sql, collective::Source::Employees, service);
    size_t floor_rows = 0;
    const double floor_ms = bench::millis([&] { floor_rows = floor_read(statement); });
    state.SetIterationTime(ms / 1000);
    state.counters["rows"] = list.records();
    state.counters["floor_rows"] = static_cast<double>(floor_rows);
    state.counters["employees_per_s"] = n / (ms / 1000);
    state.counters["statements_per_employee"] = static_cast<double>(statements) / n;
    state.counters["floor_per_s"] = n / (floor_ms / 1000);
    state.counters["floor_ratio"] = ms / floor_ms;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;

  bench::Engines engines("programming");
  g_engines = &engines;
  const char* large = std::getenv("KLLD_BENCH_LARGE");
  std::vector<int64_t> sizes = {1000};
  if (large && std::string(large) == "1") sizes.insert(sizes.end(), {10000, 50000});
  for (const Engine& e : engines.list())
    for (int chosen : {0, 1, 3, 20})
      for (int64_t n : sizes)
        benchmark::RegisterBenchmark(fmt::format("{}/criteria_{}", e.name, chosen).c_str(),
                                     BM_Selection, &e, chosen)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
