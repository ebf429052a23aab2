// Opening a browse (its first page on screen) and moving to its last page, over 10,000 and
// over 200,000 headers: neither may grow with the table. SQLite on a file always;
// PostgreSQL when KLLD_TEST_PG names a server (in a schema of its own, dropped at the end).
// At the end the ratio of the two sizes is printed for each engine (the goal: under 1.5).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "platform/db/connection.h"
#include "platform/db/ddl.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/framework/browse.h"
#include "platform/framework/window_manager.h"
#include "platform/rt/date.h"
#include "platform/ui/display.h"
#include "platform/ui/run_log_display.h"

// A header with the shape of a settlement browse's: an employee order with a tie on the
// date, a state filter, and the employee's name joined for every row.
KLLD_RECORD_BEGIN(BHD)
KLLD_AUTONUM(CNS)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_DATE(F_RETIRO)
KLLD_CSTRING(ESTADO, 2)
KLLD_CSTRING(INDRELIQ, 2)
KLLD_REAL(VALOR)
KLLD_KEY(BHDLLAVE0, true, "CNS")
KLLD_KEY(BHDLLAVE1, false, "EMPLEADO", "F_RETIRO")
KLLD_RECORD_END(BHD)

KLLD_RECORD_BEGIN(BEM)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_CSTRING(APELLIDO, 31)
KLLD_CSTRING(NOMBRE, 31)
KLLD_KEY(BEMLLAVE, true, "EMPLEADO")
KLLD_RECORD_END(BEM)

KLLD_TABLE_DEFINE(BHD)
KLLD_TABLE_DEFINE(BEM)

namespace {

using bench::Engine;
bench::Engines* g_engines = nullptr;
std::map<std::string, double> g_ms;  // "engine/case/n" -> milliseconds per run

void use(const Engine& e) {
  g_engines->use(e);
}

void prepare_rows(int n) {
  if (db::scalar_number("SELECT COUNT(*) FROM BHD") == n) return;
  db::execute("DELETE FROM BHD");
  db::execute("DELETE FROM BEM");
  db::Transaction tx;
  for (int i = 0; i < n; ++i) {
    BHD.clear();
    BHD.EMPLEADO = fmt::format("E{:07}", i / 2);
    BHD.F_RETIRO = rt::date(1, 1, 2020) + i % 2 * 400 + i % 300;
    BHD.ESTADO = i % 7 == 0 ? "2" : " ";
    BHD.INDRELIQ = " ";
    BHD.VALOR = i;
    if (!BHD.add()) std::fprintf(stderr, "add: %s\n", BHD.driver_error().c_str());
    if (i % 2 == 0) {
      BEM.clear();
      BEM.EMPLEADO = BHD.EMPLEADO;
      BEM.APELLIDO = fmt::format("Apellido {}", i);
      BEM.NOMBRE = "Nombre";
      if (!BEM.add()) std::fprintf(stderr, "add: %s\n", BEM.driver_error().c_str());
    }
  }
  tx.commit();
  // As after any bulk load: without statistics a planner may join by scanning.
  db::execute("ANALYZE BHD");
  db::execute("ANALYZE BEM");
}

// The browse window as a procedure builds it; no event loop runs, the display draws nothing.
struct BrowseWindow : fw::WindowManager {
  std::string nombres;
  struct Headers : fw::BrowseClass {
    using BrowseClass::BrowseClass;
    std::string* nombres = nullptr;
    void SetQueueRecord() override {
      *nombres = BEM.APELLIDO.text() + " " + BEM.NOMBRE.text();
      BrowseClass::SetQueueRecord();
    }
  } headers{*this, "?LIST", BHD};

  BrowseWindow() : WindowManager("BENCH", "Liquidación Definitiva") {
    Window().add(ui::ControlKind::List, "?LIST");
    headers.nombres = &nombres;
    headers.Join(BEM, {{BHD.EMPLEADO, BEM.EMPLEADO}});
    headers.AddSortOrder(BHD.BHDLLAVE1);
    headers.AddField(BHD.EMPLEADO, {.heading = "Empleado", .width = 41, .picture = "@s20"});
    headers.AddField(nombres, {.heading = "Nombres y Apellidos", .width = 111, .picture = "@s35"});
    headers.AddField(BHD.F_RETIRO, {.heading = "Fecha de Retiro", .width = 43, .picture = "@d6."});
    headers.AddField(BHD.ESTADO, {.heading = "Estado", .width = 13, .picture = "@s1"});
    headers.AddField(BHD.VALOR, {.heading = "Valor", .width = 50, .picture = "@n-15.2"});
    headers.PageSize = 25;
    headers.SetFilter("ESTADO NOT IN ('2','D') AND INDRELIQ = ' '");
  }
};

template <class F>
double millis(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Browse(benchmark::State& state, const Engine* e) {
  use(*e);
  const int n = static_cast<int>(state.range(0));
  prepare_rows(n);
  double open = 0, last = 0;
  for (auto _ : state) {
    BrowseWindow w;
    open += millis([&] {
      w.Init();
      w.Open();
      w.Reset();
    });
    if (w.headers.Records() != 25) state.SkipWithError("the first page is not full");
    last += millis([&] { w.headers.Last(); });
    if (w.headers.Records() != 25) state.SkipWithError("the last page is not full");
    w.Kill();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / runs;
  state.counters["last_ms"] = last / runs;
  g_ms[fmt::format("{}/open/{}", e->name, n)] = open / runs;
  g_ms[fmt::format("{}/last/{}", e->name, n)] = last / runs;
}

}  // namespace

int main(int argc, char** argv) {
  ui::RunLogDisplay quiet([](std::string) {});
  ui::set_display(&quiet);
  bench::Engines engines("fw");
  g_engines = &engines;
  const int sizes[] = {10000, 200000};
  for (const Engine& e : engines.list())
    for (int n : sizes)
      benchmark::RegisterBenchmark(fmt::format("{}/browse", e.name).c_str(), BM_Browse, &e)
          ->Arg(n)
          ->Iterations(50)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Engine& e : engines.list())
    for (const char* what : {"open", "last"}) {
      const auto small = g_ms.find(fmt::format("{}/{}/{}", e.name, what, sizes[0]));
      const auto large = g_ms.find(fmt::format("{}/{}/{}", e.name, what, sizes[1]));
      if (small == g_ms.end() || large == g_ms.end() || small->second <= 0) continue;
      std::printf("%s %s page: %.3f ms at %d rows, %.3f ms at %d rows, ratio %.2f (goal < 1.5)\n",
                  e.name.c_str(), what == std::string("open") ? "first" : "last", small->second,
                  sizes[0], large->second, sizes[1], large->second / small->second);
    }
  return 0;
}
