// The print preview of a report of 5 and of 5,000 pages: opening it (until it waits for the
// user, its first page shown) and going to its last page, each beside the drawing of one page
// in the same run (the floor). Pages are drawn when shown, so both stay near the floor
// whatever the page count. Counters: open_ms, last_ms, floor_ms, open_ratio and last_ratio
// (each over the floor), pages.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/framework/print_preview.h"
#include "platform/report/page_writer.h"
#include "platform/ui/script_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A listing page: a heading, 50 lines of five columns and the page number.
std::shared_ptr<report::Document> listing(int pages) {
  auto doc = std::make_shared<report::Document>();
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) doc->new_page();
    doc->text({500, 400, 6000, 250}, "Liquidaciones Definitivas - Listado",
              {.points = 12, .bold = true});
    doc->text({6500, 400, 1500, 200}, fmt::format("Pagina {}", p), {.align = report::Align::Right});
    doc->line({500, 700}, {8000, 700});
    for (int row = 0; row < 50; ++row) {
      const int y = 800 + row * 190;
      const int k = p * 50 + row;
      doc->text({500, y, 900, 170}, fmt::format("{:08}", k));
      doc->text({1450, y, 3000, 170}, fmt::format("APELLIDO{} NOMBRE{}", k % 977, k % 131));
      doc->text({4500, y, 1000, 170}, fmt::format("{:02}/{:02}/2026", k % 28 + 1, k % 12 + 1));
      doc->text({5600, y, 1200, 170}, fmt::format("{:.2f}", 1000.0 * (k % 37) + 0.5),
                {.align = report::Align::Right});
      doc->text({6900, y, 1100, 170}, fmt::format("{:.2f}", -250.25 * (k % 5)),
                {.align = report::Align::Right});
    }
  }
  return doc;
}

void BM_Preview(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const auto doc = listing(pages);
  const std::string floor_file =
      (fs::temp_directory_path() / fmt::format("klld-piso-{}.png", ::getpid())).string();
  for (auto _ : state) {
    ui::ScriptDisplay script;
    ui::ScopedDisplay on(script);
    Clock::time_point shown, last;
    script.window("PrintPreview")
        .inspect([&](ui::Window&) { shown = Clock::now(); })
        .press("?Ultima")
        .inspect([&](ui::Window&) { last = Clock::now(); })
        .press("?Cerrar");
    fw::PrintPreviewClass preview;
    preview.SetPages(doc);
    const Clock::time_point start = Clock::now();
    preview.Display();
    if (!script.ok() || preview.CurrentPage() != pages) {
      state.SkipWithError(script.report().c_str());
      return;
    }
    const Clock::time_point f0 = Clock::now();
    doc->write_png(1, floor_file, 96);
    const double floor_ms = ms_between(f0, Clock::now());
    const double open_ms = ms_between(start, shown), last_ms = ms_between(shown, last);
    state.SetIterationTime((open_ms + last_ms) / 1000);
    state.counters["open_ms"] = open_ms;
    state.counters["last_ms"] = last_ms;
    state.counters["floor_ms"] = floor_ms;
    state.counters["open_ratio"] = open_ms / floor_ms;
    state.counters["last_ratio"] = last_ms / floor_ms;
    state.counters["pages"] = pages;
  }
  fs::remove(floor_file);
}
BENCHMARK(BM_Preview)
    ->Arg(5)
    ->Arg(5000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
