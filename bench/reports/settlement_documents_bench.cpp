// The settlement documents wnld:Lqd645r and wnld:Lqd650r over N closed settlements of 10
// lines (one employee each), and the receipt Klld:RptLqeRlq over them made automatic
// re-settlements, from the start of the run until the preview is ready. The floor,
// in the same run, is one plain prepared query reading the same lines with their header and
// employee. Counters: ms, floor_ms, floor_ratio (run over floor), work_ms and work_ratio (the
// documents' own work inside the frame's run, and over the floor), pages, pages_per_s and
// statements_per_document (the header query, the employee, the funds query and one lines
// query per settlement: four, flat in N; the confirmed document and the receipt read
// "Autorizar" once more per document); prepared: the bound statements prepared in the run (one
// per shape).
//
// A receipt of ten lines takes two landscape pages. SQLite on a file always; PostgreSQL when
// KLLD_TEST_PG names a server. N is 100 and 1,000;
// KLLD_BENCH_LARGE=1 adds 10,000. peak_rss_mb is the process's peak during the run.
//
// Mass: wnld:Lqd645r over 500 and 5,000 settlements of 25 lines (two pages each) without the
// pages copied out, for the peak memory of a long run (peak_rss_mb, and mem_growth over the
// 500 run) and its time to preview ready.
// Cancel: wnld:Lqd645r over 10,000 settlements, run whole (turns: the progress window's turns,
// one per 100 rows or documents) and then cancelled at half its turns (cancel_ms: from the
// "Cancel" to the end of the run).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <soci/soci.h>

#include "../engines.h"
#include "../measure.h"
#include "documents/report_testing.h"
#include "documents/rptlqerlq.h"
#include "documents/settlement_document_run.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/ui/display.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "support/fixture/settlements.h"

namespace {

using bench::check;
using bench::Engine;
bench::Engines* g_engines = nullptr;

const fixture::Size size(int n, int lines = 10) {
  return {.employees = n, .lines = lines, .state = "2"};
}

// receipts: the settlements become automatic re-settlements of themselves.
void build(int n, bool receipts, int lines = 10) {
  std::string text;
  for (const db::TableInfo& t : db::catalogue()) text += "DELETE FROM " + t.name + ";";
  check(db::execute(text), "DELETE");
  fixture::build(size(n, lines));
  for (const char* p : {"wnld:Lqd645r", "wnld:Lqd650r"})
    if (!fixture::grant_right("ANA", p)) std::exit(1);
  for (const char* p : {"Klld:RptLqeRlq", "Klld:RptLqeRlqManual"})
    if (!fixture::grant_right("ANA", p)) std::exit(1);
  if (receipts) {
    check(db::execute("UPDATE LQE SET INDRELIQ = '1'"), "LQE");
    check(db::execute("UPDATE LQD SET VALOR_RELIQ = VALOR / 2"), "LQD");
  }
  check(db::execute("ANALYZE"), "ANALYZE");
}

// The same lines, their header and their employee, read once by a prepared statement.
long long floor_rows() {
  soci::session& sql = db::native_session();
  soci::rowset<soci::row> rows = sql.prepare
                                 << "SELECT LQD.CONCEPTO, LQD.VALOR, LQD.HORAS, LQD.DIAS_PORC, "
                                    "LQD.SAL_PRO, LQE.CNS, LQE.EMPLEADO, LQE.VLR_CES_PAR, "
                                    "EMP.APELLIDO, EMP.NOMBRE, EMP.DOCTO_IDENT FROM LQD JOIN LQE "
                                    "ON LQD.CNS_LQE = LQE.CNS JOIN EMP ON EMP.EMPLEADO = "
                                    "LQE.EMPLEADO WHERE LQE.ESTADO = '2' ORDER BY LQE.EMPLEADO, "
                                    "LQD.CNS";
  long long count = 0;
  for (const soci::row& r : rows) count += r.size() > 0;
  return count;
}

void BM_Document(benchmark::State& state, const Engine* e, const documents::ReportDefinition* d,
                 documents::ReportWork work, bool receipts) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n, receipts);
    const fixture::Size s = size(n);
    GLO.FCH = "R";
    GLO.F_D = rt::date(s.month, 1, s.year);
    GLO.F_H = rt::date(s.month, 28, s.year);
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
    GLO.QCL.free();
    GLO.TPCLASIF = "D";
    GLO.LQEESTADO = "T";
    ui::ScriptDisplay script;
    documents::testing::expect_windows(script);
    documents::testing::Capture got;
    const uint64_t before = db::statements_sent();
    const uint64_t prepared_before = db::statements_prepared();
    double work_ms = 0;  // the report's own work inside the frame's run
    const documents::ReportWork timed = [&](documents::ReportRun& run) {
      work_ms = bench::millis([&] { work(run); });
    };
    bench::reset_peak_rss();
    const double ms = bench::millis([&] { got = documents::testing::run(*d, timed, {}, script); });
    state.counters["peak_rss_mb"] = bench::peak_rss_mb();
    const uint64_t statements = db::statements_sent() - before;
    state.counters["prepared"] = static_cast<double>(db::statements_prepared() - prepared_before);
    // A receipt of ten lines takes two pages.
    if (!got.result.ok() || static_cast<int>(got.pages.size()) < n)
      state.SkipWithError(
          fmt::format("the documents were not printed: {} pages, {}", got.pages.size(),
                      got.result.reasons.empty() ? std::string() : got.result.reasons.front())
              .c_str());
    long long rows = 0;
    const double floor_ms = bench::millis([&] { rows = floor_rows(); });
    if (rows != 10LL * n) state.SkipWithError("the floor read other rows");
    state.SetIterationTime(ms / 1000);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floor_ms;
    state.counters["floor_ratio"] = ms / floor_ms;
    state.counters["work_ms"] = work_ms;
    state.counters["work_ratio"] = work_ms / floor_ms;
    state.counters["pages"] = static_cast<double>(got.pages.size());
    state.counters["pages_per_s"] = got.pages.size() / (ms / 1000);
    state.counters["statements_per_document"] = static_cast<double>(statements) / n;
  }
}

void scope_of(const fixture::Size& s) {
  GLO.FCH = "R";
  GLO.F_D = rt::date(s.month, 1, s.year);
  GLO.F_H = rt::date(s.month, 28, s.year);
  GLO.FILTRADO = "";
  GLO.ORDEN = "";
  GLO.QCL.free();
  GLO.TPCLASIF = "D";
  GLO.LQEESTADO = "T";
}

double g_mass_500_mb = 0;  // the peak of the 500 run, for the growth of the 5,000 one

void BM_Mass(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n, false, 25);
    scope_of(size(n, 25));
    ui::ScriptDisplay script;
    documents::testing::expect_windows(script);
    documents::testing::Capture got;
    bench::reset_peak_rss();
    const double base = bench::peak_rss_mb();  // what the process holds before the run
    const double ms = bench::millis([&] {
      got = documents::testing::run(documents::kLqd645r, documents::lqd645r_work, {}, script,
                                    {.keep_output = false});
    });
    const double peak = bench::peak_rss_mb();
    state.counters["base_mb"] = base;
    state.counters["run_mb"] = peak - base;
    if (!got.result.ok() || got.page_count < 2 * n)
      state.SkipWithError(fmt::format("{} pages", got.page_count).c_str());
    if (n == 500) g_mass_500_mb = peak;
    state.SetIterationTime(ms / 1000);
    state.counters["ms"] = ms;
    state.counters["pages"] = got.page_count;
    state.counters["pages_per_s"] = got.page_count / (ms / 1000);
    state.counters["peak_rss_mb"] = peak;
    if (n != 500 && g_mass_500_mb > 0) state.counters["mem_growth"] = peak / g_mass_500_mb;
  }
}

void BM_Cancel(benchmark::State& state, const Engine* e) {
  g_engines->use(*e);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    build(n, false);
    scope_of(size(n));
    ui::ScriptDisplay whole_script;
    documents::testing::expect_windows(whole_script);
    documents::testing::Capture whole;
    const double ms = bench::millis([&] {
      whole = documents::testing::run(documents::kLqd645r, documents::lqd645r_work, {},
                                      whole_script, {.keep_output = false});
    });
    if (!whole.result.ok()) state.SkipWithError("the whole run failed");
    const int at = std::max(1, whole.turns / 2);
    std::chrono::steady_clock::time_point pressed{};
    documents::testing::Hooks hooks{.keep_output = false, .turn = [&](int turn) {
                                      if (turn != at) return;
                                      pressed = std::chrono::steady_clock::now();
                                      ui::deliver(*ui::top_window(),
                                                  ui::Input::press("?Progress:Cancel"));
                                    }};
    ui::ScriptDisplay script;
    script.window("Generando Reportes...");
    const documents::testing::Capture cancelled =
        documents::testing::run(documents::kLqd645r, documents::lqd645r_work, {}, script, hooks);
    const double cancel_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed)
            .count();
    if (cancelled.result.ok() || pressed == std::chrono::steady_clock::time_point{})
      state.SkipWithError("the run was not cancelled");
    state.SetIterationTime(ms / 1000);
    state.counters["ms"] = ms;
    state.counters["turns"] = whole.turns;
    state.counters["rows_per_turn"] = whole.turns ? 10.0 * n / whole.turns : 0;
    state.counters["cancel_ms"] = cancel_ms;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;
  bench::Engines engines("documents");
  g_engines = &engines;
  std::vector<int64_t> sizes = {100, 1000};
  if (const char* large = std::getenv("KLLD_BENCH_LARGE"); large && std::string(large) == "1")
    sizes.push_back(10000);
  const struct {
    const documents::ReportDefinition* d;
    documents::ReportWork work;
    bool receipts;
  } docs[] = {{&documents::kLqd645r, documents::lqd645r_work, false},
              {&documents::kLqd650r, documents::lqd650r_work, false},
              {&documents::kRptLqeRlq, documents::rptlqerlq_work, true}};
  for (const Engine& e : engines.list())
    for (const auto& [d, work, receipts] : docs)
      for (int64_t n : sizes)
        benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, d->procedure).c_str(),
                                     BM_Document, &e, d, work, receipts)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  for (const Engine& e : engines.list()) {
    benchmark::RegisterBenchmark(fmt::format("{}/mass/wnld:Lqd645r", e.name).c_str(), BM_Mass, &e)
        ->Arg(500)
        ->Arg(5000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(fmt::format("{}/cancel/wnld:Lqd645r", e.name).c_str(), BM_Cancel,
                                 &e)
        ->Arg(10000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
