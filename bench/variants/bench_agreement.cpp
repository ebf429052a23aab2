// The agreement register over N settlement headers, none closed, with the company restriction
// (EmpXCia) on and off: the time to its first page (from the start until the window waits with
// the headers and the lines of the first one shown) and to a locator jump (an employee typed
// into ?LQE:EMPLEADO until the list stands on it). Beside it, in the same run, the floor: the
// same page by one plain prepared statement with the keyed lookups of each row (employee,
// motive) and of the first header's lines (their concepts); page/floor is the window's time
// over the floor's. On the engines of ../engines.h.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "classification/classification.h"
#include "computation/computation.h"
#include "frame/frame.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "variants/variants.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::check;
using bench::Engine;
// Points at the engines object local to main, set before any benchmark runs. build, floor_page and
// BM_Agreement dereference it without a null check.
bench::Engines* g_engines = nullptr;

constexpr size_t kPage = 20;  // the rows a list shows

// N employees with one open header each, four lines on every hundredth header (the first
// among them) under the agreement CV1.
void build(int n) {
  // The deletes are joined into one batch and cleared before loading, so a second size or a
  // repeated build starts from empty tables. VSV is among them, which is why the EmpXCia row has
  // to be written after build and not before.
  std::string text;
  for (const char* t :
       {"LQD", "LQE", "EMP", "CPT", "MTR", "ZUSU", "ZDER", "VSY", "VLD", "PCE", "VSV"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  // The user and application here match what main puts in ZEF.
  check(db::execute("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, "
                    "A_VERONLY) VALUES ('ANA', 'NOMINA', 'Wnld:BrwLqeCNV', 1, 1, 1, 1)"),
        "ZDER");
  check(db::execute("INSERT INTO VSY (ID, CPTO_PARM) VALUES (1, '9999')"), "VSY");
  check(db::execute("INSERT INTO VLD (ID) VALUES (1)"), "VLD");
  check(db::execute("INSERT INTO PCE (ID) VALUES (1)"), "PCE");
  check(db::execute("INSERT INTO MTR (MOT_RETIRO, MOTIVO) VALUES ('01', 'Renuncia')"), "MTR");
  // The two engines differ in how they generate a series, pad a number and hold a date. The
  // fragments below hide that, so both get the same rows: i runs from 1 to n inclusive in either
  // form.
  const bool pg = g_engines->current()->pg();
  const std::string numbers =
      pg ? fmt::format("(SELECT generate_series(1, {}) AS i) n", n)
         : fmt::format(
               "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE "
               "i < {}) SELECT i FROM s) n",
               n);
  // Seven padded digits make text order equal numeric order, which the ordering and the >= of the
  // floor rely on: 42 becomes E0000042, and the largest size, 1000000, still fits.
  const std::string code = pg ? "'E' || lpad(n.i::text, 7, '0')" : "printf('E%07d', n.i)";
  // Every employee belongs to CIA1, so the company restriction removes no row. Runs with it on and
  // off show the same page and differ only in the cost of the condition.
  check(db::execute(fmt::format("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, TIPO_NOM, CLASE_NOM, "
                                "CDGCIA) SELECT {0}, 'APELLIDO ' || {0}, 'NOMBRE', '01', '01', "
                                "'CIA1' FROM {1}",
                                code, numbers)),
        "EMP");
  // ESTADO is '1' for every third header and blank for the others, never '2', so all n pass the
  // open-header condition of the floor.
  check(db::execute(fmt::format(
            "INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, ESTADO, INDRELIQ, MOT_RETIRO, CONVENIO) "
            "SELECT {0}, {1}, {1}, CASE WHEN n.i % 3 = 0 THEN '1' ELSE ' ' END, ' ', '01', "
            "'CV1' FROM {2}",
            code, pg ? "DATE '2024-06-30'" : "20240630", numbers)),
        "LQE");
  for (int j = 1; j <= 4; ++j)
    check(db::execute(fmt::format("INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO) VALUES ('{:04}', "
                                  "'Concepto {}', '{}')",
                                  j, j, j < 4 ? 1 : 2)),
          "CPT");
  // Characters 7 and 8 of the code are its last two digits, so headers 1, 101, 201 and so on get
  // lines, one for each of the four concepts. With n = 100000 that is 1000 headers and 4000 lines.
  // The jump target in BM_Agreement is rounded to end in 01 for the same reason.
  check(db::execute(std::string("INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, "
                                "MANUAL_, ESTADO) SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, "
                                "CPT.CONCEPTO, 1000, ' ', ' ' FROM LQE CROSS JOIN CPT WHERE ") +
                    "substr(LQE.EMPLEADO, 7, 2) = '01'"),
        "LQD");
  // Refreshes the planner's statistics after the bulk load, so that the timed queries are not
  // planned on those of the emptied tables.
  check(db::execute(pg ? "ANALYZE LQE; ANALYZE LQD; ANALYZE EMP" : "ANALYZE"), "ANALYZE");
}

void company_restriction(bool on) {
  // Deleting before inserting leaves one EmpXCia row whether or not there was one already.
  check(db::execute("DELETE FROM VSV WHERE IDVARIABLE = 'EmpXCia'"), "VSV");
  check(
      db::execute(fmt::format("INSERT INTO VSV (IDVARIABLE, DESCRIPCION, TP_VARIABLE, DATO) VALUES "
                              "('EmpXCia', 'Empleados por Compania', 'Numerica', '{}')",
                              on ? 1 : 0)),
      "VSV");
}

// The floor of one page: the open headers from `from` on, in the list's order, each with its
// employee and motive by key, and the lines of the first with their concepts by key.
void floor_page(bool by_company, const std::string& from) {
  soci::session& sql = db::native_session();
  const bool pg = g_engines->current()->pg();
  // The retirement day is read as YYYYMMDD text on both engines, so that one string vector holds
  // it and the lines query can bind it back after converting it.
  std::string text = "SELECT CNS, EMPLEADO, MOT_RETIRO, " +
                     std::string(pg ? "to_char(F_RETIRO, 'YYYYMMDD')" : "CAST(F_RETIRO AS TEXT)") +
                     " FROM LQE WHERE ESTADO <> '2' AND EMPLEADO >= :f";
  if (by_company) text += " AND EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE CDGCIA = 'CIA1')";
  text += fmt::format(" ORDER BY EMPLEADO, F_RETIRO, CNS LIMIT {}", kPage);
  std::string start = from;
  // SOCI fills these as one batch of at most kPage rows and shrinks them to the rows found, so
  // their size after the execute is the real row count.
  std::vector<int> cns(kPage);
  std::vector<std::string> employees(kPage), motives(kPage), days(kPage);
  soci::statement page = (sql.prepare << text, soci::into(cns), soci::into(employees),
                          soci::into(motives), soci::into(days), soci::use(start));
  page.execute(true);
  std::string key, apellido, motivo, concepto, tipo;
  int number = 0;
  // SOCI binds by reference: each execute reads what key holds at that moment. The statement is
  // prepared once and key must be assigned before every execute; emp, mtr and lqd all share it.
  soci::statement emp = (sql.prepare << "SELECT APELLIDO FROM EMP WHERE EMPLEADO = :k",
                         soci::into(apellido), soci::use(key));
  soci::statement mtr = (sql.prepare << "SELECT MOTIVO FROM MTR WHERE MOT_RETIRO = :k",
                         soci::into(motivo), soci::use(key));
  for (size_t i = 0; i < employees.size(); ++i) {
    key = employees[i];
    emp.execute(true);
    key = motives[i];
    mtr.execute(true);
  }
  // An empty page leaves the vectors with no first element to read below.
  if (employees.empty()) return;
  key = employees[0];
  number = cns[0];
  // Room for one batch of up to 100 lines, shrunk to those found. The first header of either page
  // built here has four, so the loop below makes four concept lookups.
  std::vector<std::string> lines(100);
  soci::statement lqd =
      (sql.prepare << std::string("SELECT CONCEPTO FROM LQD WHERE EMPLEADO = :k AND CNS_LQE = "
                                  ":n AND F_RETIRO = ") +
                          (pg ? "to_date(:d, 'YYYYMMDD')" : "CAST(:d AS INTEGER)") +
                          " ORDER BY EMPLEADO, F_RETIRO, CONCEPTO",
       soci::into(lines), soci::use(key), soci::use(number), soci::use(days[0]));
  lqd.execute(true);
  soci::statement cpt = (sql.prepare << "SELECT TIPO FROM CPT WHERE CONCEPTO = :k",
                         soci::into(tipo), soci::use(concepto));
  for (const std::string& c : lines) {
    concepto = c;
    cpt.execute(true);
  }
}

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_Agreement(benchmark::State& state, const Engine* e) {
  const bool fresh = g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  const bool by_company = state.range(1) != 0;
  static int built = 0;
  static const Engine* built_on = nullptr;
  // The statics outlive the call, so the data is rebuilt only for a fresh database, another size
  // or another engine. The two company settings of one size then share one load.
  if (fresh || built != n || built_on != e) {
    build(n);
    built = n;
    built_on = e;
  }
  company_restriction(by_company);
  // The locator's target: a header with lines nine tenths down the list.
  const std::string target = fmt::format("E{:07}", (n * 9 / 10) / 100 * 100 + 1);
  // Sums in milliseconds over all iterations. For n = 100000 the target above is 90000 / 100 * 100
  // + 1, that is E0090001.
  double first = 0, jump = 0, floor_first = 0, floor_jump = 0;
  for (auto _ : state) {
    Clock::time_point started, opened, jumped;
    std::string shown;
    ui::ScriptDisplay script;
    script.timeout(std::chrono::minutes(10));
    script.window("KLLD019")
        .inspect([&](ui::Window&) { opened = Clock::now(); })
        .type("?LQE:EMPLEADO", target)
        .inspect([&](ui::Window& w) {
          jumped = Clock::now();
          const ui::Control& l = w["?LIST"];
          shown = l.cell_text(l.selected(), 1);
        })
        .press("?CLOSE");
    {
      // The display is installed before the clock starts and stays until the thread has been
      // joined, so its set-up is not timed and the script's lambdas have finished with the local
      // time points before they are read.
      ui::ScopedDisplay on(script);
      started = Clock::now();
      const int t = proc::start([] { Wnld_BrwLqeCNV(); });
      if (!t || !proc::join(t, std::chrono::hours(1)))
        state.SkipWithError("the browse did not end");
    }
    // A failed script may have left opened or jumped unset, so the loop stops before they reach
    // the sums.
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.report().c_str());
      state.SkipWithError("script failed");
      break;
    }
    // Confirms that the selected row is the header typed, since a jump time means nothing if the
    // list stopped elsewhere.
    if (shown.find(target) == std::string::npos)
      state.SkipWithError(("not on the header typed: " + shown).c_str());
    first += ms(started, opened);
    jump += ms(opened, jumped);
    // Keeps the floor's queries out of the time the benchmark library reports. The counters come
    // from separate clock readings.
    state.PauseTiming();
    floor_first += bench::millis([&] { floor_page(by_company, ""); });
    floor_jump += bench::millis([&] { floor_page(by_company, target); });
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_page_ms"] = first / runs;
  state.counters["jump_ms"] = jump / runs;
  state.counters["floor_first_ms"] = floor_first / runs;
  state.counters["floor_jump_ms"] = floor_jump / runs;
  // A ratio of sums equals the ratio of averages, as the number of runs cancels out. The lower
  // bound of 0.001 ms prevents a division by zero.
  state.counters["first/floor"] = first / std::max(floor_first, 1e-3);
  state.counters["jump/floor"] = jump / std::max(floor_jump, 1e-3);
}

}  // namespace

int main(int argc, char** argv) {
  // These values must agree with the rows build inserts: user ANA, application and group NOMINA,
  // company CIA1.
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  frame::register_procedures();
  classification::register_procedures();
  register_::register_procedures();
  computation::register_procedures();
  variants::register_procedures();

  bench::Engines engines("agreement");
  g_engines = &engines;
  // Four runs for each engine. Company is the inner loop, so both settings of a size run one after
  // the other on the same data. The address of e is kept until the benchmarks run, further down,
  // so the engine list must still exist then.
  for (const Engine& e : engines.list())
    for (int n : {100000, 1000000})
      for (int company : {0, 1})
        benchmark::RegisterBenchmark(fmt::format("{}/agreement", e.name).c_str(), BM_Agreement, &e)
            ->Args({n, company})
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
