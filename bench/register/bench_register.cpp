// The main settlement browse over N settlements of 20 lines each (18 computed, 2 typed): its
// opening, the move to the last header, and a Global deletion of the computed lines started
// from the browse, each timed as a person would wait for it; the deletion from "Aceptar" until
// the browse is back. Beside it, in the same run, the same deletes in plain SQL (one prepared
// statement per header, and one statement for all): delete/floor is the window's time over
// the faster of the two. On the engines of ../engines.h.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/db/ddl.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::check;
using bench::Engine;
// Points at the Engines object local to main, set before any benchmark runs and not owned here.
// build and delete_per_header ask it for the current engine to choose their SQL dialect, so use
// must come before either of them.
bench::Engines* g_engines = nullptr;

void use(const Engine& e) {
  g_engines->use(e);
}

// The user, the rights and the parameter rows the browse needs.
void base_rows() {
  // These inserts do not look for rows already present: build empties the same tables just before
  // calling, so repeated builds do not pile up duplicates. User ANA and application NOMINA must
  // match the globals main sets.
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  for (const char* p : {"Wnld:BrwLqe", "Wnld:WinBorraLQD"})
    check(db::execute(fmt::format("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, "
                                  "A_MOD, A_BOR, A_VERONLY) VALUES ('ANA', 'NOMINA', '{}', 1, 1, "
                                  "1, 1)",
                                  p)),
          "ZDER");
  check(db::execute("INSERT INTO VSY (ID, CPTO_PARM) VALUES (1, '9999')"), "VSY");
  check(db::execute("INSERT INTO VLD (ID) VALUES (1)"), "VLD");
  check(db::execute("INSERT INTO PCE (ID) VALUES (1)"), "PCE");
}

// N employees with one pending settlement each, and 20 lines per settlement.
void build(int n) {
  std::string text;
  // Lines go before their headers, and headers before the employees. VSV is emptied and not filled
  // again here.
  for (const char* t : {"LQD", "LQE", "EMP", "CPT", "ZUSU", "ZDER", "VSY", "VLD", "PCE", "VSV"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  base_rows();
  const bool pg = g_engines->current()->pg();
  // A derived table n with one column i running from 1 to n. SQLite gets it from a recursive query
  // that adds one while i < n, so n = 3 gives 1, 2, 3.
  const std::string numbers =
      pg ? fmt::format("(SELECT generate_series(1, {}) AS i) n", n)
         : fmt::format(
               "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < "
               "{}) SELECT i FROM s) n",
               n);
  // Employee codes are E and six digits, so 2000 gives E002000, the form BM_Browse looks for on
  // the last row. Keep n below 1,000,000: lpad cuts longer numbers to six characters, which would
  // repeat codes on PostgreSQL.
  const std::string code = pg ? "'E' || lpad(n.i::text, 6, '0')" : "printf('E%06d', n.i)";
  check(db::execute(fmt::format("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, TIPO_NOM, CLASE_NOM, "
                                "CDGCIA) SELECT {0}, 'APELLIDO ' || {0}, 'NOMBRE', '01', '01', "
                                "'CIA1' FROM {1}",
                                code, numbers)),
        "EMP");
  // CNS and CNSFINANCIERO are not named, so the database supplies them. The lines below read CNS
  // back from LQE, and the plain deletes select on CNSFINANCIERO = ' '.
  check(db::execute(fmt::format("INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, ESTADO, INDRELIQ) "
                                "SELECT {0}, {1}, {1}, ' ', ' ' FROM {2}",
                                code, pg ? "DATE '2024-06-30'" : "20240630", numbers)),
        "LQE");
  std::string concepts;
  // Every fourth concept (4, 8, 12, 16, 20) gets TIPO 2 and the other fifteen get 1. The same loop
  // builds a constant table of concepts in which only 19 and 20 carry MANUAL '1', so a deletion of
  // computed lines must leave exactly two per header.
  for (int j = 1; j <= 20; ++j) {
    check(db::execute(fmt::format("INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO) VALUES ('{:04}', "
                                  "'Concepto {}', '{}')",
                                  j, j, j % 4 ? 1 : 2)),
          "CPT");
    concepts += fmt::format("{}SELECT '{:04}' AS CONCEPTO, '{}' AS MANUAL",
                            j > 1 ? " UNION ALL " : "", j, j > 18 ? "1" : " ");
  }
  // The cross join gives each header all twenty concepts: 2,000 headers make 40,000 lines, 36,000
  // of them computed.
  check(db::execute(fmt::format("INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, "
                                "MANUAL_, ESTADO) SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO, "
                                "c.CONCEPTO, 1000, c.MANUAL, ' ' FROM LQE CROSS JOIN ({}) c",
                                concepts)),
        "LQD");
  // The tables were just emptied and refilled, so the planner's statistics are gathered again
  // before anything is timed. On PostgreSQL only the three large tables are analysed.
  if (!pg)
    check(db::execute("ANALYZE"), "ANALYZE");
  else
    check(db::execute("ANALYZE LQE; ANALYZE LQD; ANALYZE EMP"), "ANALYZE");
}

// The floors of the Global deletion of computed lines, in plain SOCI: the pending headers read
// and one prepared DELETE per header, 200 headers to a transaction; or one statement for all.
// Each checks that 18 lines of every header went.
void check_left() {
  // The expected count comes from the headers, which no deletion touches: 2,000 headers must leave
  // 4,000 lines. A mismatch ends the whole process, so no ratio is reported against a floor that
  // deleted the wrong lines.
  const double left = db::scalar_number("SELECT COUNT(*) FROM LQD");
  const double headers = db::scalar_number("SELECT COUNT(*) FROM LQE");
  if (left != 2 * headers) {
    std::fprintf(stderr, "plain SQL left %.0f lines\n", left);
    std::exit(1);
  }
}

// All header keys are read into memory first, then the lines are deleted by key in batches, so no
// read cursor is open while the transactions commit.
void delete_per_header() {
  soci::session& sql = db::native_session();
  const bool pg = g_engines->current()->pg();
  std::vector<int> numbers;
  std::vector<std::string> employees, days;
  {
    // Bulk buffers: SOCI fetches up to as many rows as the vectors hold. The block ends the read
    // statement and frees them before the DELETE is prepared.
    std::vector<int> n(1000);
    std::vector<std::string> e(1000), d(1000);
    soci::statement read =
        (sql.prepare << std::string("SELECT CNS, EMPLEADO, ") +
                            (pg ? "to_char(F_RETIRO, 'YYYYMMDD')" : "CAST(F_RETIRO AS TEXT)") +
                            " FROM LQE WHERE ESTADO = ' ' AND CNSFINANCIERO = ' '",
         soci::into(n), soci::into(e), soci::into(d));
    read.execute();
    while (read.fetch()) {
      numbers.insert(numbers.end(), n.begin(), n.end());
      employees.insert(employees.end(), e.begin(), e.end());
      days.insert(days.end(), d.begin(), d.end());
      // SOCI shrinks the vectors to the number of rows a fetch returned, so they are grown back to
      // ask for a full 1,000 again.
      n.resize(1000);
      e.resize(1000);
      d.resize(1000);
    }
  }
  // SOCI binds these three by reference. They must outlive the statement, and assigning them
  // before each execute is what changes the key.
  int number = 0;
  std::string employee, day;
  soci::statement del = (sql.prepare << "DELETE FROM LQD WHERE EMPLEADO = :e AND CNS_LQE = :n AND "
                                        "F_RETIRO = :d AND MANUAL_ = ' '",
                         soci::use(employee), soci::use(number), soci::use(day));
  // 2,000 headers make 10 transactions. The std::min bound keeps a last, shorter batch inside the
  // vectors.
  for (size_t first = 0; first < numbers.size(); first += 200) {
    // A transaction left without its commit is rolled back when tx is destroyed.
    soci::transaction tx(sql);
    for (size_t i = first; i < std::min(numbers.size(), first + 200); ++i) {
      number = numbers[i];
      employee = employees[i];
      day = days[i];
      del.execute(true);
    }
    tx.commit();
  }
  check_left();
}

// The EXISTS ties a line to its pending header by the same number, employee and date that
// delete_per_header binds, so both floors remove the same lines.
void delete_set_based() {
  soci::session& sql = db::native_session();
  soci::transaction tx(sql);
  sql << "DELETE FROM LQD WHERE MANUAL_ = ' ' AND EXISTS (SELECT 1 FROM LQE WHERE LQE.ESTADO = ' ' "
         "AND LQE.CNSFINANCIERO = ' ' AND LQE.CNS = LQD.CNS_LQE AND LQE.EMPLEADO = LQD.EMPLEADO "
         "AND LQE.F_RETIRO = LQD.F_RETIRO)";
  tx.commit();
  check_left();
}

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_Browse(benchmark::State& state, const Engine* e) {
  use(*e);
  const int n = static_cast<int>(state.range(0));
  // Sums over the iterations, divided by their number at the end.
  double open = 0, last = 0, deletion = 0, per_header = 0, set_based = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration deletes what it measures, so the data is built anew, outside the benchmark's
    // own timing.
    build(n);
    state.ResumeTiming();
    // The script's callbacks write these by reference. They are declared before the script and
    // read only after the browse has been joined.
    Clock::time_point started, opened, at_last, before_delete, deleted;
    std::string last_shown;
    ui::ScriptDisplay script;
    script.timeout(std::chrono::minutes(10));
    // The steps on the browse itself. The deletion window opens from ?BUTTON14, so the inspect
    // after that press stamps the moment the browse is back in hand. The selected row's text is
    // kept to prove that the scroll reached the last header.
    script.window("KLLD051")
        .inspect([&](ui::Window&) { opened = Clock::now(); })
        .scroll("?LIST", ui::EventKind::ScrollBottom)
        .inspect([&](ui::Window& w) {
          at_last = Clock::now();
          const ui::Control& l = w["?LIST"];
          last_shown = l.cell_text(l.selected(), 1);
        })
        .press("?BUTTON14")
        .inspect([&](ui::Window&) { deleted = Clock::now(); })
        .press("?CLOSE");
    // The clock for the deletion starts after "Global" is chosen and just before ?BUTTON2, so
    // choosing the option is not counted but answering the question is.
    script.window("Borra Liquidación")
        .choose("?GLO:TIPO_LIQ", "Global")
        .inspect([&](ui::Window&) { before_delete = Clock::now(); })
        .press("?BUTTON2")
        .answer("liquidaciones pendientes", ui::Yes);
    {
      ui::ScopedDisplay on(script);
      started = Clock::now();
      // The browse runs on a thread of its own while this one waits. A zero from start counts as a
      // failure, and join is given longer than the script's ten minutes.
      const int t = proc::start([] { Wnld_BrwLqe(); });
      if (!t || !proc::join(t, std::chrono::hours(1)))
        state.SkipWithError("the browse did not end");
    }
    // After a failed script some time points may never have been stamped, so the iteration stops
    // before using them.
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.report().c_str());
      state.SkipWithError("script failed");
      break;
    }
    if (last_shown.find(fmt::format("E{:06}", n)) == std::string::npos)
      state.SkipWithError(("not on the last header: " + last_shown).c_str());
    // Checked before the rebuild below, which would hide what the window left.
    const double left = db::scalar_number("SELECT COUNT(*) FROM LQD");
    if (left != 2.0 * n) state.SkipWithError(fmt::format("{} lines left", left).c_str());
    open += ms(started, opened);
    last += ms(opened, at_last);
    deletion += ms(before_delete, deleted);
    // The same deletes in plain SQL, on the same data built again, in the same run.
    state.PauseTiming();
    // Each floor empties the computed lines, so each needs its own build; both then start from the
    // same rows the window had.
    build(n);
    per_header += bench::millis(delete_per_header);
    build(n);
    set_based += bench::millis(delete_set_based);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / runs;
  state.counters["last_ms"] = last / runs;
  state.counters["delete_ms"] = deletion / runs;
  // Milliseconds to microseconds over the 18 computed lines per header: 360 ms at n = 2,000 is
  // 360,000 / 36,000 = 10 µs a line.
  state.counters["delete_us_line"] = 1000 * deletion / runs / (18.0 * n);
  state.counters["sql_per_header_ms"] = per_header / runs;
  state.counters["sql_set_ms"] = set_based / runs;
  // All three are sums over the same iterations, so the ratio needs no division by runs.
  state.counters["delete/floor"] = deletion / std::min(per_header, set_based);
}

}  // namespace

// The user and application match the rights rows of base_rows, and the company matches the CDGCIA
// that build gives every employee.
int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  frame::register_procedures();
  classification::register_procedures();
  register_::register_procedures();

  // Must live until the benchmarks have run: g_engines points at it, and each registration keeps a
  // pointer to one of its engines.
  bench::Engines engines("register");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (int n : {2000, 6000, 20000})
      benchmark::RegisterBenchmark(fmt::format("{}/browse", e.name).c_str(), BM_Browse, &e)
          ->Arg(n)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
