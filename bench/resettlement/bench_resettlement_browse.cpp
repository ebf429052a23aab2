// The two re-settlement registers over N settlement headers (10% closed, 1% automatic
// re-settlements, 20 lines each), with the company restriction (EmpXCia) on and off: the time
// to the first page (from the start until the window waits with the headers and the lines of
// the first one shown), to a locator jump (an employee typed into ?LQE:EMPLEADO until the list
// stands on it) and to the last page. Beside it, in the same run, the floor: the same page by
// one plain prepared statement with the keyed lookups of each row (employee, motive, payment
// form) and of the first header's lines (their concepts); page/floor is the window's time over
// the floor's. On the engines of ../engines.h.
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
#include "frame/frame.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/ui/event.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "resettlement/resettlement.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::check;
using bench::Engine;
// Set in main before the benchmarks run; build and floor_page ask it which SQL dialect to write.
bench::Engines* g_engines = nullptr;

constexpr size_t kPage = 20;  // the rows a list shows
constexpr int kLines = 20;    // per header

// The two registers and the condition each lists by.
struct Register {
  // The name goes into the benchmark's name, window is what the script waits for, run is started
  // as the thread's body, and rows is pasted as it stands into the WHERE of the floor query.
  const char* name;
  const char* window;
  void (*run)();
  const char* rows;
};
// Of each 1,000 headers that build makes, the first condition keeps 109 (100 closed and 9
// automatic) and the second 10 (9 automatic and 1 manual). At 100,000 headers the lists hold
// 10,900 and 1,000 rows. The conditions have to agree with what the registers themselves list, or
// the floor reads another page than the window.
const Register kRegisters[] = {
    {"automatic", "KLLD069", Klld_BrwLqeRlq,
     "(ESTADO = '2' OR INDRELIQ = '1') AND INDRELIQ <> '2'"},
    {"manual", "KLLD006", Klld_BrwLqeRlqManual, "INDRELIQ IN ('1','2')"},
};

// N employees with one header each: every tenth closed, every hundredth (of the others) an
// automatic re-settlement and every thousandth a manual one; 20 lines per header.
void build(int n) {
  std::string text;
  for (const char* t :
       {"LQD", "LQE", "EMP", "CPT", "MTR", "FPF", "ZUSU", "ZDER", "VSY", "VLD", "PCE", "VSV"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  // One right per register, for the same user and application that main sets.
  for (const char* p : {"Klld:BrwLqeRlq", "Klld:BrwLqeRlqManual"})
    check(db::execute(fmt::format(
              "INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, "
              "A_VERONLY) VALUES ('ANA', 'NOMINA', '{}', 1, 1, 1, 1)",
              p)),
          "ZDER");
  check(db::execute("INSERT INTO VSY (ID, CPTO_PARM) VALUES (1, '9999')"), "VSY");
  check(db::execute("INSERT INTO VLD (ID) VALUES (1)"), "VLD");
  check(db::execute("INSERT INTO PCE (ID) VALUES (1)"), "PCE");
  // The headers all carry motive 01 and payment form BAN, so these two rows are enough for each
  // keyed lookup of the floor to find its text.
  check(db::execute("INSERT INTO MTR (MOT_RETIRO, MOTIVO) VALUES ('01', 'Renuncia')"), "MTR");
  check(db::execute("INSERT INTO FPF (FORMAPAGO, DESCRIPCION) VALUES ('BAN', 'Banco')"), "FPF");
  const bool pg = g_engines->current()->pg();
  // Gives the SQL of a row source n with i = 1 to the number asked for: generate_series on
  // PostgreSQL, a recursive query on SQLite.
  auto series = [pg](int to) {
    return pg ? fmt::format("(SELECT generate_series(1, {}) AS i) n", to)
              : fmt::format(
                    "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < "
                    "{}) SELECT i FROM s) n",
                    to);
  };
  const std::string numbers = series(n);
  // The zeros keep text order equal to number order, which the sorting by employee and the locator
  // rely on: E0000101 comes before E0001001. Seven digits hold up to 9,999,999 employees.
  const std::string code = pg ? "'E' || lpad(n.i::text, 7, '0')" : "printf('E%07d', n.i)";
  check(db::execute(fmt::format("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, TIPO_NOM, CLASE_NOM, "
                                "CDGCIA) SELECT {0}, 'APELLIDO ' || {0}, 'NOMBRE', '01', '01', "
                                "'CIA1' FROM {1}",
                                code, numbers)),
        "EMP");
  // The test on 1000 comes before the one on 100 because a number such as 1001 meets both: 1001
  // becomes manual, 101 automatic and 110 closed. The remaining flags are a blank and not null, so
  // that comparisons such as INDRELIQ <> '2' hold for them. The date is a DATE on PostgreSQL and
  // the integer 20240630 on SQLite.
  check(db::execute(fmt::format(
            "INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, ESTADO, INDRELIQ, CNS_RELIQ, MOT_RETIRO, "
            "FORMAPAGO) SELECT {0}, {1}, {1}, CASE WHEN n.i % 10 = 0 THEN '2' ELSE ' ' END, "
            "CASE WHEN n.i % 1000 = 1 THEN '2' WHEN n.i % 100 = 1 THEN '1' ELSE ' ' END, 0, '01', "
            "'BAN' FROM {2}",
            code, pg ? "DATE '2024-06-30'" : "20240630", numbers)),
        "LQE");
  // Concepts 0001 to 0020; each fourth one is of type 2, the others of type 1.
  for (int j = 1; j <= kLines; ++j)
    check(db::execute(fmt::format("INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO) VALUES ('{:04}', "
                                  "'Concepto {}', '{}')",
                                  j, j, j % 4 ? 1 : 2)),
          "CPT");
  // The cross join gives each header one line per concept, so 100,000 headers make 2,000,000
  // lines. It takes CNS from the stored headers, so LQE and CPT must be filled before it.
  check(db::execute("INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, VALOR_RELIQ, "
                    "MANUAL_, ESTADO) SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, CPT.CONCEPTO, "
                    "1000, 900, ' ', ' ' FROM LQE CROSS JOIN CPT"),
        "LQD");
  // Run after the load so that the planner has statistics for the new rows. On PostgreSQL the
  // three large tables are enough.
  if (!pg)
    check(db::execute("ANALYZE"), "ANALYZE");
  else
    check(db::execute("ANALYZE LQE; ANALYZE LQD; ANALYZE EMP"), "ANALYZE");
}

// Replaces the row that switches the restriction, so exactly one is left whatever was there. It is
// kept apart from build so that both settings can be measured on the same data, and it must run
// after build, which empties VSV.
void company_restriction(bool on) {
  check(db::execute("DELETE FROM VSV WHERE IDVARIABLE = 'EmpXCia'"), "VSV");
  check(
      db::execute(fmt::format("INSERT INTO VSV (IDVARIABLE, DESCRIPCION, TP_VARIABLE, DATO) VALUES "
                              "('EmpXCia', 'Empleados por Compania', 'Numerica', '{}')",
                              on ? 1 : 0)),
      "VSV");
}

// The floor of one page: the register's headers from `from` on (or the last ones), in the
// list's order, each with its employee, motive and payment form by key, and the lines of the
// first with their concepts by key.
void floor_page(const Register& r, bool by_company, const std::string& from, bool last) {
  soci::session& sql = db::native_session();
  const bool pg = g_engines->current()->pg();
  // Both forms bring the date as the text 20240630, which is bound again further down to find the
  // header's lines.
  std::string text = "SELECT CNS, EMPLEADO, MOT_RETIRO, FORMAPAGO, " +
                     std::string(pg ? "to_char(F_RETIRO, 'YYYYMMDD')" : "CAST(F_RETIRO AS TEXT)") +
                     " FROM LQE WHERE " + r.rows + " AND EMPLEADO >= :f";
  // The employees are all built in CIA1, so this condition adds the cost of the check without
  // removing a row.
  if (by_company) text += " AND EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE CDGCIA = 'CIA1')";
  // The last page is read from the end with the order reversed, so the first row fetched is then
  // the final header of the list.
  text += last ? " ORDER BY EMPLEADO DESC, F_RETIRO DESC, CNS DESC"
               : " ORDER BY EMPLEADO, F_RETIRO, CNS";
  text += fmt::format(" LIMIT {}", kPage);
  std::string start = from;
  // The vectors are as long as the LIMIT, so a single execute brings the whole page; SOCI shortens
  // them when fewer rows are found.
  std::vector<int> cns(kPage);
  std::vector<std::string> employees(kPage), motives(kPage), forms(kPage), days(kPage);
  soci::statement page =
      (sql.prepare << text, soci::into(cns), soci::into(employees), soci::into(motives),
       soci::into(forms), soci::into(days), soci::use(start));
  page.execute(true);
  // The variable key is bound by reference to the three lookups below and later to the lines
  // query, so it must be assigned just before each execute.
  std::string key, apellido, motivo, forma, concepto, tipo;
  int number = 0;
  soci::statement emp = (sql.prepare << "SELECT APELLIDO FROM EMP WHERE EMPLEADO = :k",
                         soci::into(apellido), soci::use(key));
  soci::statement mtr = (sql.prepare << "SELECT MOTIVO FROM MTR WHERE MOT_RETIRO = :k",
                         soci::into(motivo), soci::use(key));
  soci::statement fpf = (sql.prepare << "SELECT DESCRIPCION FROM FPF WHERE FORMAPAGO = :k",
                         soci::into(forma), soci::use(key));
  for (size_t i = 0; i < employees.size(); ++i) {
    key = employees[i];
    emp.execute(true);
    key = motives[i];
    mtr.execute(true);
    key = forms[i];
    fpf.execute(true);
  }
  // With no header there is no element 0 to read, and no lines to look for.
  if (employees.empty()) return;
  key = employees[0];
  number = cns[0];
  std::vector<std::string> lines(100);
  // The day fetched as text is converted back to the column's own form, a date on PostgreSQL and
  // an integer on SQLite, so that the comparison is between like types.
  soci::statement lqd =
      (sql.prepare << std::string("SELECT CONCEPTO FROM LQD WHERE EMPLEADO = :k AND CNS_LQE = "
                                  ":n AND F_RETIRO = ") +
                          (pg ? "to_date(:d, 'YYYYMMDD')" : "CAST(:d AS INTEGER)") +
                          " ORDER BY EMPLEADO, F_RETIRO, CNS_LQE, CONCEPTO",
       soci::into(lines), soci::use(key), soci::use(number), soci::use(days[0]));
  lqd.execute(true);
  soci::statement cpt = (sql.prepare << "SELECT TIPO FROM CPT WHERE CONCEPTO = :k",
                         soci::into(tipo), soci::use(concepto));
  // One lookup per line. A full page thus costs 82 executions: 1 for the headers, 60 for their
  // employees, motives and payment forms, 1 for the lines and 20 for the concepts.
  for (const std::string& c : lines) {
    concepto = c;
    cpt.execute(true);
  }
}

// Milliseconds from a to b; the earlier moment goes first.
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_Register(benchmark::State& state, const Engine* e, const Register* r) {
  const bool fresh = g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  const bool by_company = state.range(1) != 0;
  // These outlive the call, so the data is built again just when the engine or the size changes.
  // The registration order in main puts the four benchmarks of one engine and size together, and
  // they share one load.
  static int built = 0;
  static const Engine* built_on = nullptr;
  if (fresh || built != n || built_on != e) {
    build(n);
    built = n;
    built_on = e;
  }
  company_restriction(by_company);
  // The locator's target: a listed header nine tenths down the list (a re-settlement, which
  // both registers list).
  const std::string target = fmt::format("E{:07}", (n * 9 / 10) / 1000 * 1000 + 101);
  double first = 0, jump = 0, last = 0, floor_first = 0, floor_jump = 0, floor_last = 0;
  for (auto _ : state) {
    Clock::time_point started, opened, jumped, ended;
    std::string shown;
    int rows_at_end = 0;
    ui::ScriptDisplay script;
    script.timeout(std::chrono::minutes(10));
    // Each inspect step stamps the end of one phase and the start of the next, so the three times
    // follow on without a gap; closing the window falls outside them. The text of the selected row
    // and the row count are kept for the checks after the run.
    script.window(r->window)
        .inspect([&](ui::Window&) { opened = Clock::now(); })
        .type("?LQE:EMPLEADO", target)
        .inspect([&](ui::Window& w) {
          jumped = Clock::now();
          const ui::Control& l = w["?LIST"];
          shown = l.cell_text(l.selected(), 1);
        })
        .scroll("?LIST", ui::EventKind::ScrollBottom)
        .inspect([&](ui::Window& w) {
          ended = Clock::now();
          rows_at_end = w["?LIST"].row_count();
        })
        .press("?CLOSE");
    {
      // The clock starts before the thread does, so the first page includes starting it and
      // opening the window. The display must last until the join, because the register's window is
      // driven through it.
      ui::ScopedDisplay on(script);
      started = Clock::now();
      const int t = proc::start(r->run);
      if (!t || !proc::join(t, std::chrono::hours(1)))
        state.SkipWithError("the browse did not end");
    }
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.report().c_str());
      state.SkipWithError("script failed");
      break;
    }
    // These checks tie the times to what they claim to measure: a locator that stopped on another
    // row, or a list left empty at the end, marks the benchmark as failed.
    if (shown.find(target) == std::string::npos)
      state.SkipWithError(("not on the header typed: " + shown).c_str());
    if (rows_at_end == 0) state.SkipWithError("no last page");
    first += ms(started, opened);
    jump += ms(opened, jumped);
    last += ms(jumped, ended);
    // The floor reads the same three pages as the window, from the start, from the target and from
    // the end, with the library's timer paused.
    state.PauseTiming();
    floor_first += bench::millis([&] { floor_page(*r, by_company, "", false); });
    floor_jump += bench::millis([&] { floor_page(*r, by_company, target, false); });
    floor_last += bench::millis([&] { floor_page(*r, by_company, "", true); });
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_page_ms"] = first / runs;
  state.counters["jump_ms"] = jump / runs;
  state.counters["last_page_ms"] = last / runs;
  state.counters["floor_first_ms"] = floor_first / runs;
  state.counters["floor_jump_ms"] = floor_jump / runs;
  state.counters["floor_last_ms"] = floor_last / runs;
  // Ratios of the sums over the same iterations: 90 ms over a floor of 6 ms give 15. The lower
  // bound of 0.001 ms keeps the divisor from being zero.
  state.counters["first/floor"] = first / std::max(floor_first, 1e-3);
  state.counters["jump/floor"] = jump / std::max(floor_jump, 1e-3);
  state.counters["last/floor"] = last / std::max(floor_last, 1e-3);
}

}  // namespace

int main(int argc, char** argv) {
  // The user and application match the rights that build inserts, and the company matches the one
  // given to the employees; the restriction and the rights depend on it.
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  frame::register_procedures();
  classification::register_procedures();
  register_::register_procedures();
  resettlement::register_procedures();

  bench::Engines engines("rlqbrowse");
  g_engines = &engines;
  // The size loop stays outside the register and company loops so that BM_Register can reuse its
  // data; swapping them would load the tables more often. The benchmarks keep the addresses of the
  // engine and of the register, so both must last until the run ends. Args passes the size as
  // range(0) and the restriction as range(1).
  for (const Engine& e : engines.list())
    for (int n : {100000, 1000000})
      for (const Register& r : kRegisters)
        for (int company : {0, 1})
          benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, r.name).c_str(), BM_Register,
                                       &e, &r)
              ->Args({n, company})
              ->Iterations(3)
              ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
