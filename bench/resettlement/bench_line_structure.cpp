// The "Estructura" tab of the line forms over fifteen structure indexes, with N dependencies
// (LQDTUP for the criteria variant, DTUP for the company list): the build of the list and one
// edit whose code fills a child index, the edit from the entry window's "Aceptar" on. Beside
// it, in the same run, the reads the tab needs (the company's indexes in TRC, fifteen values
// of DTS by key, the dependencies of one parent code in DTUP) by plain prepared statements:
// tab/floor is the tab's time over theirs. On the engines of ../engines.h.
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
#include "platform/proc/thread.h"
#include "platform/rt/text.h"
#include "platform/ui/script_display.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::check;
using bench::Engine;
// Points at the Engines object local to main, set there before any benchmark runs; build and
// BM_Tab read the current engine through it.
bench::Engines* g_engines = nullptr;

// The first letter of each name is the prefix of its codes, so Depto has D1 to D10 and Grupo G1 to
// G10. Several names share a letter (Seccion, Sucursal, Subgrupo); their codes coincide, but DTS
// is read by index and code together. Renaming Depto or Grupo would break the cascade that the
// benchmark checks.
constexpr const char* kIndexes[] = {"Area",          "Ccosto",   "Depto",      "Grupo",
                                    "Producto",      "Subgrupo", "Seccion",    "Sucursal",
                                    "Ubicacion",     "Proyecto", "Nivel",      "Oficio",
                                    "ClaseEmpleado", "Division", "Subdivision"};

// Fifteen indexes with ten values each, the company's structure list, and n dependencies:
// Depto D1 has the single child Grupo G1, the rest hang from other parent codes.
void build(int n) {
  std::string text;
  for (const char* t : {"DTR", "DTS", "TRC", "DTUP", "ZUSU", "ZDER"})
    text += fmt::format("DELETE FROM {};", t);
  check(db::execute(text), "DELETE");
  check(db::execute("INSERT INTO ZUSU (USUARIO, NOMBRE, GRUPO) VALUES ('ANA', 'ANA', 'NOMINA')"),
        "ZUSU");
  check(db::execute("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, "
                    "A_VERONLY) VALUES ('ANA', 'NOMINA', 'klld:FrmQTRC', 1, 1, 1, 1)"),
        "ZDER");
  for (const char* i : kIndexes) {
    check(db::execute(fmt::format("INSERT INTO DTR (INDICE, DESCRIPCION, IND_CIA) VALUES ('{}', "
                                  "'{}', 0)",
                                  i, i)),
          "DTR");
    check(db::execute(fmt::format("INSERT INTO TRC (COMPANIA, INDICE) VALUES ('CIA1', '{}')", i)),
          "TRC");
    // Codes run from 1 to 10 after the prefix: Ccosto gets C1 to C10. The tab starts on the codes
    // ending in 2, and the floor reads those ending in 1.
    for (int k = 1; k <= 10; ++k)
      check(db::execute(fmt::format("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('{0}', "
                                    "'{1}{2}', 'Valor {2} de {0}')",
                                    i, std::string(i).substr(0, 1), k)),
            "DTS");
  }
  // A row source giving i = 1 to n - 1 on either engine, so the filler is made by one INSERT ...
  // SELECT. It stops one short of n because the D1 row inserted below completes the count: 9,999 +
  // 1 = 10,000.
  const bool pg = g_engines->current()->pg();
  const std::string numbers =
      pg ? fmt::format("(SELECT generate_series(1, {}) AS i) n", n - 1)
         : fmt::format(
               "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < "
               "{}) SELECT i FROM s) n",
               n - 1);
  const std::string parent = "'Depto'";
  // Integer division puts ten children under a parent code, except for P0, which has nine: i = 1
  // to 9 gives P0, 10 to 19 gives P1, 9,999 gives P999. No filler row uses D1, so its children
  // stay the single G1.
  const std::string code = pg ? "'P' || (n.i / 10)::text" : "'P' || (n.i / 10)";
  const std::string child = pg ? "'G' || n.i::text" : "'G' || n.i";
  check(db::execute(fmt::format("INSERT INTO DTUP (COMPANIA, INDICEPAPA, CODIGOPAPA, INDICE, "
                                "CODIGO) SELECT 'CIA1', {}, {}, 'Grupo', {} FROM {}",
                                parent, code, child, numbers)),
        "DTUP");
  check(db::execute(fmt::format("INSERT INTO DTUP (COMPANIA, INDICEPAPA, CODIGOPAPA, INDICE, "
                                "CODIGO) VALUES ('CIA1', {}, 'D1', 'Grupo', 'G1')",
                                parent)),
        "DTUP");
  check(db::execute(pg ? "ANALYZE DTUP; ANALYZE DTS; ANALYZE TRC" : "ANALYZE"), "ANALYZE");
  // The dependencies as the suite hands them to the module, for LQDTUP.
  GLO.QDTUP.free();
  // The queue is emptied first because build runs again for each benchmark and would otherwise
  // pile up the rows of the earlier sizes. The rows are copied in key order, and build_lqdtup
  // comes after the loop because it works from the filled queue.
  db::Table<DTUPRecord> d;
  d.set(d.DTUPLLAVE);
  while (d.next()) {
    GLO.QDTUP.buf = {d.INDICEPAPA.text(), d.CODIGOPAPA.text(), d.INDICE.text(), d.CODIGO.text()};
    GLO.QDTUP.add();
  }
  frame::build_lqdtup();
}

// The reads of the tab by plain prepared statements.
void floor_reads() {
  soci::session& sql = db::native_session();
  // SOCI binds these variables by reference: a statement reads their values when it is executed,
  // so they must be set before each execute and outlive the statements.
  std::string company = "CIA1", index, value, description, parent = "Depto", parent_code = "D1";
  // The size of a vector passed to into is the most rows one fetch brings, and SOCI shrinks it to
  // the rows found. The fifteen indexes fit in 100.
  std::vector<std::string> names(100);
  soci::statement trc = (sql.prepare << "SELECT INDICE FROM TRC WHERE COMPANIA = :c",
                         soci::into(names), soci::use(company));
  trc.execute(true);
  soci::statement dts = (sql.prepare << "SELECT DESCRIPCION FROM DTS WHERE INDICE = :i AND "
                                        "CODIGO = :c",
                         soci::into(description), soci::use(index), soci::use(value));
  // One prepared statement is executed fifteen times, with only the bound index and code changing,
  // as in Area with A1 and then Ccosto with C1.
  for (const char* i : kIndexes) {
    index = i;
    value = std::string(i).substr(0, 1) + "1";
    dts.execute(true);
  }
  std::vector<std::string> children(1000), codes(1000);
  soci::statement dtup =
      (sql.prepare << "SELECT INDICE, CODIGO FROM DTUP WHERE COMPANIA = :c AND INDICEPAPA = :p "
                      "AND CODIGOPAPA = :k",
       soci::into(children), soci::into(codes), soci::use(company), soci::use(parent),
       soci::use(parent_code));
  dtup.execute(true);
  // After the fetch the vector holds just the rows found, so its size is the number of
  // dependencies of D1. Anything but the single G1 means the floor read other data than the tab,
  // and the process ends rather than report a ratio.
  if (children.size() != 1 || rt::clip(codes[0]) != "G1") {
    std::fprintf(stderr, "floor: %zu dependencies\n", children.size());
    std::exit(1);
  }
}

// The data is built once per benchmark, before the timed loop, and the iterations share it. The
// tab's two phases are timed by hand and summed, apart from the library's own timing.
void BM_Tab(benchmark::State& state, const Engine* e, register_::LineStructure::Variant v) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  build(n);
  double built = 0, edited = 0, floor = 0;
  std::string grupo;
  for (auto _ : state) {
    ui::ScriptDisplay script;
    script.timeout(std::chrono::minutes(10));
    Clock::time_point accepted;
    // The script answers the entry window that Edit opens. The clock is read after the code is
    // typed and just before the button is pressed, so opening the window and typing stay out of
    // the edit time.
    script.window("FRMQTRC")
        .type("?QTRC:CODIGO", "D1")
        .inspect([&](ui::Window&) { accepted = Clock::now(); })
        .press("?BUTTON2");
    {
      // The display has to stay in place until the thread is joined, hence the block. The thread's
      // lambda writes built, edited and grupo by reference, and they are read after the join.
      ui::ScopedDisplay on(script);
      const int t = proc::start([&] {
        LQD.clear();
        // Indexes without a column in the line return null and are skipped. The others start on
        // their second value: Depto on D2 and Grupo on G2, so that typing D1 is a real change and
        // finding G1 afterwards shows that the child was filled.
        for (const char* i : kIndexes)
          if (const char* column = register_::structure_line_column(i))
            LQD.field(column)->set_text(std::string(i).substr(0, 1) + "2");
        register_::LineStructure tab(v);
        const Clock::time_point t0 = Clock::now();
        tab.Build();
        const Clock::time_point t1 = Clock::now();
        // Edit is given a row counted from 1, while the vector counts from 0, hence the + 1.
        int row = 0;
        const std::vector<QtrcEntry> all = tab.Entries.entries();
        for (size_t k = 0; k < all.size(); ++k)
          if (rt::upper(all[k].INDICE) == "DEPTO") row = static_cast<int>(k) + 1;
        tab.Edit(row);
        // Taken once Edit has returned, so the edit time includes the filling of the child index.
        const Clock::time_point t2 = Clock::now();
        for (const QtrcEntry& x : tab.Entries.entries())
          if (rt::upper(x.INDICE) == "GRUPO") grupo = x.CODIGO;
        built += std::chrono::duration<double, std::milli>(t1 - t0).count();
        edited += std::chrono::duration<double, std::milli>(t2 - accepted).count();
      });
      if (!t || !proc::join(t, std::chrono::hours(1))) state.SkipWithError("the tab did not end");
    }
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.report().c_str());
      state.SkipWithError("script failed");
      break;
    }
    if (rt::clip(grupo) != "G1") state.SkipWithError(("no cascade: " + grupo).c_str());
    // The floor is measured once per iteration with the library's timer paused, so its reads add
    // to floor_ms but not to the time the library reports.
    state.PauseTiming();
    floor += bench::millis(floor_reads);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["build_ms"] = built / runs;
  state.counters["edit_ms"] = edited / runs;
  state.counters["floor_ms"] = floor / runs;
  // Both sums cover the same iterations, so they are divided without averaging first: 50 ms built
  // and 10 ms edited over a floor of 6 ms give 10.
  state.counters["tab/floor"] = (built + edited) / floor;
}

}  // namespace

int main(int argc, char** argv) {
  // The user, application and company must match the rows that build inserts: ANA and NOMINA in
  // ZUSU and ZDER, CIA1 in TRC and DTUP.
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  GLO.USUARIO = "ANA";
  GLO.CIAUSR = "CIA1";
  GLO.TRCINDICECIA = "";
  frame::register_procedures();
  classification::register_procedures();
  register_::register_procedures();

  bench::Engines engines("line_structure");
  g_engines = &engines;
  using V = register_::LineStructure::Variant;
  // Each benchmark keeps the address of its engine, so the list must stay alive until the run has
  // ended. Two variants and two sizes make four benchmarks per engine, each averaged over five
  // iterations.
  for (const Engine& e : engines.list())
    for (auto [name, v] :
         {std::pair{"criteria", V::Criteria}, std::pair{"company", V::CompanyList}})
      for (int n : {10000, 100000})
        benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, name).c_str(), BM_Tab, &e, v)
            ->Arg(n)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
