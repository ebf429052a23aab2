// The two header lists of the register variants (the settlements in a date range and the
// selection browse) over N settlement headers, of which a range of one settlement day holds
// 1%: the time to the first page and to a locator jump, as a person would wait for them, with
// the company restriction and a self-service condition each on and off. Beside it, in the same
// run, the floor: the same page by one plain prepared statement with the keyed name lookup of
// each row; page/floor and jump/floor are the list's times over the floor's. On the engines of
// ../engines.h. KLLD_BENCH_LARGE=1 adds a million headers.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "platform/db/literal.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/proc/thread.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/user_variables.h"
#include "variants/variants.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

constexpr int kDays = 100;  // settlement days the headers spread over: one day holds 1%
constexpr int kPerEmployee = 10;
// The self-service condition, as the ZSSV row holds it: it keeps every header but is sent.
constexpr const char* kSelf = "LQE.EMPLEADO <> 'NADIE'";

rt::Date settled_on() {
  return rt::date(1, 1, 2024) + kDays / 2;
}

std::string code(int i) {
  return fmt::format("E{:07}", i);
}

// n headers: header k of employee k / 10, settled on day k % 100 of 2024 (accounted the same
// day), retired on day k / 100 from 2000; the employees of two companies, ten at a time.
void build(int n) {
  std::string text;
  for (const char* t : {"LQE", "EMP", "ZUSU", "ZDER", "ZSSV"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  for (const char* p : {"Wnld:SlsLQEfechas", "wnld:SlcLQE"})
    check(db::execute(fmt::format("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, "
                                  "A_MOD, A_BOR, A_VERONLY) VALUES ('ANA', 'NOMINA', '{}', 1, 1, "
                                  "1, 1)",
                                  p)),
          "ZDER");
  const bool pg = g_engines->current()->pg();
  const auto numbers = [pg](int count) {
    return pg ? fmt::format("(SELECT generate_series(0, {}) AS i) n", count - 1)
              : fmt::format(
                    "(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < "
                    "{}) SELECT i FROM s) n",
                    count - 1);
  };
  const auto emp = [pg](const std::string& number) {
    return pg ? "'E' || lpad((" + number + ")::text, 7, '0')" : "printf('E%07d', " + number + ")";
  };
  check(db::execute(fmt::format(
            "INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, CDGCIA) SELECT {}, 'APELLIDO', "
            "'NOMBRE', CASE WHEN n.i / 10 % 2 = 0 THEN 'CIA1' ELSE 'CIA2' END FROM {}",
            emp("n.i"), numbers(n / kPerEmployee))),
        "EMP");
  const std::string settled =
      pg ? fmt::format("DATE '2024-01-01' + (n.i % {})", kDays)
         : fmt::format(
               "CAST(strftime('%Y%m%d', '2024-01-01', '+' || (n.i % {}) || ' days') AS "
               "INTEGER)",
               kDays);
  const std::string retired =
      pg ? "DATE '2000-01-01' + (n.i / 100)"
         : "CAST(strftime('%Y%m%d', '2000-01-01', '+' || (n.i / 100) || ' days') AS INTEGER)";
  check(db::execute(fmt::format("INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, FECHACTABLE, "
                                "FORMAPAGO, ESTADO, INDRELIQ) SELECT {}, {}, {}, {}, 'EFE', ' ', "
                                "' ' FROM {}",
                                emp(fmt::format("n.i / {}", kPerEmployee)), retired, settled,
                                settled, numbers(n))),
        "LQE");
  check(db::execute(pg ? "ANALYZE LQE; ANALYZE EMP" : "ANALYZE"), "ANALYZE");
}

void switches(bool company, bool self) {
  check(db::execute("DELETE FROM ZSSV"), "DELETE");
  LEERVSV("EmpXCia", 0, "Empleados por Compania", "Numerica", "0");  // made when missing
  check(db::execute(fmt::format("UPDATE VSV SET DATO = '{}' WHERE IDVARIABLE = 'EmpXCia'",
                                company ? 1 : 0)),
        "VSV");
  if (self)
    check(db::execute(fmt::format("INSERT INTO ZSSV (USUARIO, TABLA, CONCEPTO, CONDICION) VALUES "
                                  "('ANA', 'LQE', ' ', '{}')",
                                  "LQE.EMPLEADO <> ''NADIE''")),
          "ZSSV");
}

// The floor: the page of 20 by one prepared statement (from the employee `from` on, for the
// jump), then the name of each row by its key. Returns the first row's employee.
std::string floor_page(bool company, bool self, const std::string& from, double& ms) {
  soci::session& sql = db::native_session();
  const std::string day = db::date_literal(settled_on());
  std::string where = "F_LIQ >= " + day + " AND F_LIQ <= " + day;
  if (company) where += " AND EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE CDGCIA = 'CIA1')";
  if (self) where += std::string(" AND ") + kSelf;
  if (!from.empty()) where += " AND EMPLEADO >= '" + from + "'";
  std::string first, employee, apellido, nombre;
  const auto t0 = Clock::now();
  soci::rowset<soci::row> rows = (sql.prepare << "SELECT * FROM LQE WHERE " + where +
                                                     " ORDER BY EMPLEADO, F_RETIRO, CNS LIMIT 20");
  soci::statement name = (sql.prepare << "SELECT APELLIDO, NOMBRE FROM EMP WHERE EMPLEADO = :e",
                          soci::use(employee), soci::into(apellido), soci::into(nombre));
  for (const soci::row& r : rows) {
    employee = r.get<std::string>(1);  // the row's second column
    while (!employee.empty() && employee.back() == ' ') employee.pop_back();
    name.execute(true);
    if (first.empty()) first = employee;
  }
  ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return first;
}

double since(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_List(benchmark::State& state, const Engine* e, bool selection) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  const bool company = state.range(1) != 0, self = state.range(2) != 0;
  // The headers are built once for each engine and size; the switches change between runs.
  static const Engine* built_on = nullptr;
  static int built = 0;
  if (built_on != e || built != n) {
    build(n);
    built_on = e;
    built = n;
  }
  switches(company, self);
  GLO.FCH = "L";
  GLO.FORMAPAGO = "EFE";
  GLO.F_D = settled_on();
  GLO.F_H = settled_on();
  // A jump to the middle of the employees, among those of the first company.
  const std::string target = code(n / kPerEmployee / 40 * 20);
  double page = 0, jump = 0, floor_first = 0, floor_jump = 0;
  for (auto _ : state) {
    Clock::time_point started, opened, jumped;
    std::string first_shown, jumped_to;
    ui::ScriptDisplay script;
    script.timeout(std::chrono::minutes(10));
    script.window(selection ? "KLLD077" : "KLLD059")
        .inspect([&](ui::Window& w) {
          opened = Clock::now();
          first_shown = w["?BROWSE:1"].cell_text(1, 1);
        })
        .type("?LQE:EMPLEADO", target)
        .inspect([&](ui::Window& w) {
          jumped = Clock::now();
          const ui::Control& l = w["?BROWSE:1"];
          jumped_to = l.cell_text(l.selected(), 1);
        })
        .press("?CLOSE");
    {
      ui::ScopedDisplay on(script);
      started = Clock::now();
      const int t = proc::start([selection] {
        fw::GlobalRequest = 0;
        selection ? wnld_SlcLQE() : Wnld_SlsLQEfechas();
      });
      if (!t || !proc::join(t, std::chrono::hours(1))) state.SkipWithError("the list did not end");
    }
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.report().c_str());
      state.SkipWithError("script failed");
      break;
    }
    page += since(started, opened);
    jump += since(opened, jumped);
    state.PauseTiming();
    double f1 = 0, f2 = 0;
    const std::string floor_first_row = floor_page(company, self, "", f1);
    const std::string floor_jump_row = floor_page(company, self, target, f2);
    floor_first += f1;
    floor_jump += f2;
    if (floor_first_row.empty() || first_shown.find(floor_first_row) == std::string::npos ||
        jumped_to.find(floor_jump_row) == std::string::npos) {
      state.SkipWithError(fmt::format("the list showed {} / {}, the floor {} / {}", first_shown,
                                      jumped_to, floor_first_row, floor_jump_row)
                              .c_str());
      break;
    }
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["page_ms"] = page / runs;
  state.counters["jump_ms"] = jump / runs;
  state.counters["floor_page_ms"] = floor_first / runs;
  state.counters["floor_jump_ms"] = floor_jump / runs;
  state.counters["page/floor"] = page / floor_first;
  state.counters["jump/floor"] = jump / floor_jump;
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  GLO.FORMATFECHA = "@D12";
  variants::register_procedures();

  bench::Engines engines("variants");
  g_engines = &engines;
  const char* large = std::getenv("KLLD_BENCH_LARGE");
  std::vector<int> sizes = {100000};
  if (large && std::string(large) == "1") sizes.push_back(1000000);
  for (const Engine& e : engines.list())
    for (int n : sizes)
      for (bool selection : {false, true})
        for (int company : {0, 1})
          for (int self : {0, 1})
            benchmark::RegisterBenchmark(
                fmt::format("{}/{}", e.name, selection ? "SlcLQE" : "SlsLQEfechas").c_str(),
                BM_List, &e, selection)
                ->Args({n, company, self})
                ->ArgNames({"headers", "company", "self"})
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
