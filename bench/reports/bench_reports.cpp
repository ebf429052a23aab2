// The report frame's outputs. ".syt": 100,000 lines of 15 fields through the frame's writer
// (clip, quote, Latin-1, CR LF) beside the same lines written straight to a file (the floor;
// goal: floor_ratio within 1.5). Page images: a listing of 20 and 200 pages written as
// numbered images with their index, beside copying the same image files (the floor). The
// export: 100,000 rows of 28 columns kept as the frame keeps them and written as a text
// file by the export window's writer; peak_rss_mb beside value_mb (the bytes of the clipped
// values; goal: mem_ratio, the growth of the peak over them, within 3) and fixed_mb (what
// rows of 140 columns of 255 characters would take).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "documents/report_frame_state.h"
#include "measure.h"
#include "platform/report/page_writer.h"
#include "suite/siblings/export_window.h"

namespace {

namespace fs = std::filesystem;

template <class F>
double millis(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string scratch_folder() {
  const fs::path p = fs::temp_directory_path() / fmt::format("klld-bench-reportes-{}", ::getpid());
  fs::create_directories(p);
  return p.string();
}

// The fields of line i as a report hands them: codes, a name with accents, dates, amounts.
std::vector<std::string> fields_of(int i) {
  return {fmt::format("E{:06}", i),
          fmt::format("PEÑA GÓMEZ{} MARÍA JOSÉ", i % 97),
          "15.03.2026",
          "20.03.2026",
          "01.02.2019",
          "01.02.2019",
          fmt::format("{:010}", i % 360),
          fmt::format("{:015}", 1500000 + i),
          fmt::format("{:04}", i % 40),
          "Prima de Servicios",
          fmt::format("{:6.2f}", (i % 240) / 3.0),
          fmt::format("{:015}", 100000 + i % 9999),
          fmt::format("{:015}", i % 7 * 1000),
          fmt::format("{:015}", 2000000),
          fmt::format("{:015}", 99000 + i)};
}

void BM_Syt(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::vector<std::string>> all;
  for (int i = 0; i < lines; ++i) all.push_back(fields_of(i));
  const std::string folder = scratch_folder();
  double ms = 0, floor_ms = 0;
  long long bytes = 0;
  for (auto _ : state) {
    const std::string file = folder + "/bench.syt";
    ms = millis([&] {
      documents::SytFile f;
      std::string why;
      f.create(file, why);
      std::vector<std::string_view> v;
      for (const auto& l : all) {
        v.assign(l.begin(), l.end());
        f.line(v);
      }
      f.close(why);
    });
    bytes = static_cast<long long>(fs::file_size(file));
    // The floor: the same lines, joined and ended beforehand, written straight.
    std::vector<std::string> joined;
    for (const auto& l : all) {
      std::string s;
      for (const auto& x : l) s += x + ",";
      joined.push_back(s + "\r\n");
    }
    floor_ms = millis([&] {
      std::FILE* f = std::fopen((folder + "/floor.syt").c_str(), "wb");
      for (const auto& s : joined) std::fwrite(s.data(), 1, s.size(), f);
      std::fclose(f);
    });
  }
  state.counters["bytes_per_s"] = bytes / (ms / 1000);
  state.counters["floor_bytes_per_s"] = bytes / (floor_ms / 1000);
  state.counters["floor_ratio"] = ms / floor_ms;
  fs::remove_all(folder);
}
BENCHMARK(BM_Syt)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A listing page: a heading and 50 lines.
report::Document listing(int pages) {
  report::Document doc;
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) doc.new_page();
    doc.text({500, 400, 6000, 250}, "Liquidaciones Definitivas - Listado", {.points = 12});
    for (int row = 0; row < 50; ++row) {
      const int k = p * 50 + row;
      doc.text({500, 800 + row * 190, 900, 170}, fmt::format("{:08}", k));
      doc.text({1450, 800 + row * 190, 3000, 170}, fmt::format("APELLIDO{} NOMBRE{}", k % 977, k));
    }
  }
  return doc;
}

void BM_PageImages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const report::Document doc = listing(pages);
  const std::string folder = scratch_folder();
  double ms = 0, floor_ms = 0;
  for (auto _ : state) {
    documents::PageImages images;
    std::string why;
    ms = millis(
        [&] { documents::write_page_images(doc, folder + "/reporte", "#REPORT", images, why); });
    floor_ms = millis([&] {
      int k = 0;
      for (const std::string& f : images.files)
        fs::copy_file(f, documents::page_image_name(folder + "/copia", ++k),
                      fs::copy_options::overwrite_existing);
    });
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] = pages / (ms / 1000);
  state.counters["floor_ratio"] = ms / floor_ms;
  fs::remove_all(folder);
}
BENCHMARK(BM_PageImages)
    ->Arg(20)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same listing as one PDF file (its drawing floor is bench_report's BM_PagePdf).
void BM_Pdf(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const report::Document doc = listing(pages);
  const std::string folder = scratch_folder();
  double ms = 0, bytes = 0;
  for (auto _ : state) {
    std::string why;
    ms = millis([&] { doc.write_pdf(folder + "/reporte.pdf", &why); });
    bytes = static_cast<double>(fs::file_size(folder + "/reporte.pdf"));
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] = pages / (ms / 1000);
  state.counters["bytes_per_s"] = bytes / (ms / 1000);
  fs::remove_all(folder);
}
BENCHMARK(BM_Pdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Export(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  constexpr int kColumns = 28;
  const std::string folder = scratch_folder();
  double ms = 0, base_mb = 0, peak_mb = 0;
  size_t value_bytes = 0;
  for (auto _ : state) {
    bench::reset_peak_rss();
    base_mb = bench::peak_rss_mb();
    ms = millis([&] {
      documents::ExportRows kept;
      std::vector<std::string> values(kColumns);
      std::vector<std::string_view> view(kColumns);
      for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < kColumns; ++c) {
          values[c] = c == 1 ? fmt::format("APELLIDO{} NOMBRE{}", i % 977, i)
                             : fmt::format("{}", i * 31 + c);
          view[c] = values[c];
        }
        kept.add(view);
      }
      value_bytes = kept.bytes();
      std::vector<zef55::ExportColumn> columns;
      for (int c = 0; c < kColumns; ++c)
        columns.push_back({static_cast<int16_t>(c + 1), fmt::format("C{}", c + 1), 100, ""});
      const zef55::ExportTable table = zef55::select_columns("Exportacion", columns, kept, {});
      std::string why;
      zef55::write_export(table, zef55::ExportFormat::Ascii, ';', folder + "/exportacion.csv", why);
    });
    peak_mb = bench::peak_rss_mb();
  }
  const double value_mb = value_bytes / (1024.0 * 1024.0);
  state.counters["rows_per_s"] = rows / (ms / 1000);
  state.counters["value_mb"] = value_mb;
  state.counters["peak_rss_mb"] = peak_mb;
  state.counters["mem_ratio"] = (peak_mb - base_mb) / value_mb;
  state.counters["fixed_mb"] = rows * 140.0 * 255 / (1024.0 * 1024.0);
  fs::remove_all(folder);
}
BENCHMARK(BM_Export)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
