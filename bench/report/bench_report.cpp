// The report engine over a synthetic listing (three nested breaks, eight fields, group sums,
// a running sum in the detail and running page totals) of 10,000, 100,000 and 1,000,000
// details, to a finished page model; its floor is the same values formatted by the same
// pictures into a text file. Counters: details_per_s, floor_per_s, floor_ratio (engine time
// over floor time), pages, peak_rss_mb (the peak resident size during the run).
// The drawing of pages: a page of 400 texts drawn as PNG and as PDF, beside the same items
// drawn straight to a PDF surface (draw_ratio).
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "platform/rt/picture.h"

namespace {

using report::Align;
using report::Control;
using report::Reset;
using report::Total;
using report::Value;

namespace fs = std::filesystem;

// Wall time in milliseconds on a clock that never goes back.
template <class F>
double millis(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The peak resident size since the last reset, in MB; reset_peak() starts it again.
void reset_peak() {
  // On Linux, writing 5 here sets the peak back to the current resident size, not to zero, so
  // memory the process already holds still counts. The temporary stream closes, and so writes, at
  // the end of the statement.
  std::ofstream("/proc/self/clear_refs") << "5";
}
double peak_mb() {
  // VmHWM is given in kB: std::stod skips the blanks after the label and stops at the unit, so
  // 204800 kB gives 200. The result is 0 where the line cannot be found.
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// For a field, text carries the name of a layout value, not words to print, so it must be one of
// those listed in layout().
Control field(int x, const char* name, const char* picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .width = 900,
          .height = 150,
          .text = name,
          .picture = picture,
          .align = a};
}
// A field that prints the sum of the named value. The reset says when the sum starts again: at a
// group, at a page or never.
Control sum(int x, const char* name, Reset reset) {
  Control c = field(x, name, "@n-16.2", Align::Right);
  c.total = Total::Sum;
  c.reset = reset;
  return c;
}

struct Column {
  const char* name;
  const char* picture;
};
// One entry per detail column, in print order. The floor in BM_Details repeats these pictures by
// hand, so a change here must be made there too, or the two stop formatting the same text.
constexpr Column kColumns[] = {
    {"EMPLEADO", "@s12"}, {"NOMBRE", "@s30"}, {"CONCEPTO", "@s4"},  {"DESCRIPCION", "@s30"},
    {"F_RETIRO", "@d6."}, {"HORAS", "@n6.2"}, {"VALOR", "@n-14.2"}, {"DEDUCCION", "@n-14.2"}};

// Builds the listing's description. Its names link the parts: values are set by name in
// BM_Details, controls and group keys refer to them, and "linea" is the band printed for each
// detail.
report::Layout layout() {
  report::Layout l{.name = "BANCO", .landscape = true, .area = {250, 1500, 10500, 6500}};
  // Declares each value that BM_Details sets, with its kind. F_RETIRO is a number that only its
  // picture turns into a date.
  l.values = {{Value::Text, "SUCURSAL"},   {Value::Text, "CENTRO"},   {Value::Text, "EMPLEADO"},
              {Value::Text, "NOMBRE"},     {Value::Text, "CONCEPTO"}, {Value::Text, "DESCRIPCION"},
              {Value::Number, "F_RETIRO"}, {Value::Number, "HORAS"},  {Value::Number, "VALOR"},
              {Value::Number, "DEDUCCION"}};
  l.page_header = report::Band{.height = 1200,
                               .controls = {{.kind = Control::Text,
                                             .width = 6000,
                                             .height = 250,
                                             .text = "Listado de prueba"},
                                            {.kind = Control::PageNumber,
                                             .x = 9000,
                                             .width = 1500,
                                             .height = 150,
                                             .picture = "@pPagina <<<#p",
                                             .align = Align::Right}},
                               .x = 250,
                               .y = 200};
  // The two sums differ on purpose of their reset: VALOR carries on from page to page, while
  // DEDUCCION starts again on each page.
  l.page_footer = report::Band{.height = 200,
                               .controls = {{.kind = Control::Text,
                                             .width = 3000,
                                             .height = 150,
                                             .text = "Total General ......."},
                                            sum(8000, "VALOR", Reset::Never),
                                            sum(9100, "DEDUCCION", Reset::Page)},
                               .x = 250,
                               .y = 8100};
  // Header and footer both show the group's own key, and the footer adds the two sums that start
  // again with the group.
  auto group = [](const char* name, const char* key) {
    return report::Group{
        .name = name,
        .key = key,
        .header = report::Band{.height = 200, .controls = {field(0, key, "@s20")}},
        .footer = report::Band{
            .height = 200,
            .controls = {{.kind = Control::Text, .width = 1500, .height = 150, .text = "Total por"},
                         field(1600, key, "@s20"),
                         sum(8000, "VALOR", Reset::Group),
                         sum(9100, "DEDUCCION", Reset::Group)}}};
  };
  // Outermost first. With the data of row(), the branch changes every 1,000 details, the centre
  // every 200 and the employee every 20.
  l.groups = {group("sucursal", "SUCURSAL"), group("centro", "CENTRO"),
              group("empleado", "EMPLEADO")};
  report::Band detail{.name = "linea", .height = 160};
  int x = 0;
  for (const Column& c : kColumns) {
    // The letter after @ decides the side: pictures starting @n go right, the others left, the
    // date among them.
    detail.controls.push_back(
        field(x, c.name, c.picture, c.picture[1] == 'n' ? Align::Right : Align::Left));
    x += 1050;
  }
  detail.controls.back().x = 7350;  // room for the running sum beside it
  // Starts at 9400 and is narrowed or widened to 1100, so it ends at 10500, the width given to the
  // report area.
  Control running = sum(9400, "VALOR", Reset::Group);
  running.width = 1100;
  detail.controls.push_back(running);
  l.details = {detail};
  return l;
}

struct Row {
  std::string sucursal, centro, empleado, nombre, concepto, descripcion;
  double retiro, horas, valor, deduccion;
};

// Detail k of the synthetic run: 20 lines per employee, 10 employees per centre, 5 centres
// per branch.
void row(int64_t k, Row& r) {
  // Everything derives from k, so the engine and the floor see the same data without storing it.
  // For k = 1234, emp is 61: branch S001, centre C0006, employee 00000061, concept 0014, hours 8,
  // VALOR 13000.5 and DEDUCCION -1001. emp never falls as k grows, so the rows of each group stay
  // together and each break comes once.
  const int64_t emp = k / 20;
  r.sucursal = fmt::format("S{:03}", emp / 50);
  r.centro = fmt::format("C{:04}", emp / 10);
  r.empleado = fmt::format("{:08}", emp);
  r.nombre = fmt::format("APELLIDO{} NOMBRE{}", emp % 977, emp % 131);
  r.concepto = fmt::format("{:04}", k % 20);
  r.descripcion = fmt::format("Concepto de liquidacion {}", k % 20);
  r.retiro = 81000 + emp % 300;
  r.horas = (k % 9) * 8.0;
  r.valor = 1000.0 * (k % 37) + 0.5;
  r.deduccion = -250.25 * (k % 5);
}

// Times the engine and then the floor over the same n rows. Only the engine's time is handed to
// the library; the floor appears in the counters.
void BM_Details(benchmark::State& state) {
  const int64_t n = state.range(0);
  const report::Layout l = layout();
  // The process number in the name keeps two runs at once from writing the same file.
  const std::string floor_file =
      (fs::temp_directory_path() / fmt::format("klld-piso-{}.txt", ::getpid())).string();
  for (auto _ : state) {
    Row r;
    reset_peak();
    int pages = 0;
    const double ms = millis([&] {
      std::string error;
      auto rep = report::Report::open(l, {}, &error);
      if (!rep) {
        state.SkipWithError(error.c_str());
        return;
      }
      // The row is generated inside the timed part here and in the floor alike, so its cost is in
      // both times.
      for (int64_t k = 0; k < n; ++k) {
        row(k, r);
        rep->set("SUCURSAL", r.sucursal);
        rep->set("CENTRO", r.centro);
        rep->set("EMPLEADO", r.empleado);
        rep->set("NOMBRE", r.nombre);
        rep->set("CONCEPTO", r.concepto);
        rep->set("DESCRIPCION", r.descripcion);
        rep->set("F_RETIRO", r.retiro);
        rep->set("HORAS", r.horas);
        rep->set("VALOR", r.valor);
        rep->set("DEDUCCION", r.deduccion);
        // Printed only after all ten values are set, since the detail and its breaks take the
        // values from the report.
        rep->print("linea");
      }
      // Finishing is inside the timing, so the time covers the complete page model.
      pages = rep->finish().page_count();
    });
    // Read before the floor runs, so the floor's memory is not in the peak.
    const double peak = peak_mb();
    const double floor_ms = millis([&] {
      std::FILE* f = std::fopen(floor_file.c_str(), "w");
      std::string line;
      for (int64_t k = 0; k < n; ++k) {
        row(k, r);
        line.clear();
        line += rt::format(r.empleado, "@s12");
        line += rt::format(r.nombre, "@s30");
        line += rt::format(r.concepto, "@s4");
        line += rt::format(r.descripcion, "@s30");
        line += rt::format(r.retiro, "@d6.");
        line += rt::format(r.horas, "@n6.2");
        line += rt::format(r.valor, "@n-14.2");
        line += rt::format(r.deduccion, "@n-14.2");
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
      }
      // Closing flushes the buffered text, so that writing is part of the floor's time.
      std::fclose(f);
    });
    fs::remove(floor_file);
    state.SetIterationTime(ms / 1000);
    state.counters["details_per_s"] = n / (ms / 1000);
    state.counters["floor_per_s"] = n / (floor_ms / 1000);
    state.counters["floor_ratio"] = ms / floor_ms;
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = peak;
  }
}
BENCHMARK(BM_Details)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A page of 400 texts (20 columns of 20 rows).
report::Document page_of_texts(int pages) {
  // Units are thousandths of an inch, as the scales below show: 11000 by 8500 is a landscape
  // letter page.
  report::Document doc(11000, 8500);
  for (int p = 0; p < pages; ++p) {
    // The document starts with a page, so one is added only from the second on.
    if (p) doc.new_page();
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 20; ++col)
        doc.text({250 + col * 520, 500 + row * 350, 500, 150},
                 fmt::format("{}.{:02}", 1000 * row + col, col),
                 {.points = 8, .align = Align::Right});
  }
  return doc;
}

// The same items drawn straight on a surface, without the page model.
void draw_straight(cairo_t* cr, const std::vector<report::Document::Item>& items) {
  // Here a is the item's corner and b its size. The text's advance is taken from the right edge,
  // so a.x = 250, b.x = 500 and an advance of 300 start it at 450. This holds for right-aligned
  // items only, which is all page_of_texts makes.
  for (const auto& it : items) {
    // The face must be set before the extents are measured, because cairo measures with the
    // current font.
    report::select_face(cr, it.style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, it.text.c_str(), &e);
    cairo_move_to(cr, it.a.x + it.b.x - e.x_advance, it.a.y + 120);
    cairo_show_text(cr, it.text.c_str());
  }
}

void BM_PagePng(benchmark::State& state) {
  const report::Document doc = page_of_texts(1);
  const auto items = doc.page(1);
  const std::string file =
      (fs::temp_directory_path() / fmt::format("klld-pagina-{}.png", ::getpid())).string();
  for (auto _ : state) {
    // This time includes encoding and writing the file, while the drawing below stays in memory;
    // png_ratio therefore shows what the whole PNG costs over the bare drawing.
    const double ms = millis([&] { doc.write_png(1, file, 96); });
    const double drawing = millis([&] {
      // The same page at 96 dots per inch: 11000 * 0.096 = 1056 and 8500 * 0.096 = 816.
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1056, 816);
      cairo_t* cr = cairo_create(s);
      cairo_scale(cr, 0.096, 0.096);
      draw_straight(cr, items);
      cairo_destroy(cr);
      cairo_surface_destroy(s);
    });
    state.SetIterationTime(ms / 1000);
    // Assigned anew on each pass, so the counters show the last iteration, not a mean.
    state.counters["drawing_ms"] = drawing;
    state.counters["png_ratio"] = ms / drawing;
  }
  fs::remove(file);
}
BENCHMARK(BM_PagePng)->UseManualTime()->Unit(benchmark::kMillisecond);

// Twenty pages as a PDF through the page model, then the same items drawn straight.
void BM_PagePdf(benchmark::State& state) {
  constexpr int kPages = 20;
  const report::Document doc = page_of_texts(kPages);
  const std::string file =
      (fs::temp_directory_path() / fmt::format("klld-paginas-{}.pdf", ::getpid())).string();
  std::vector<std::vector<report::Document::Item>> pages;
  // Pages count from 1. Their items are taken out before the timing, so the straight drawing pays
  // nothing for the page model.
  for (int n = 1; n <= kPages; ++n) pages.push_back(doc.page(n));
  for (auto _ : state) {
    const double ms = millis([&] { doc.write_pdf(file); });
    const double straight = millis([&] {
      // PDF surfaces are measured in points of 1/72 inch, so 11000 * 0.072 = 792 and 8500 * 0.072
      // = 612. It writes over the file that write_pdf has just made.
      cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), 792, 612);
      cairo_t* cr = cairo_create(s);
      cairo_scale(cr, 0.072, 0.072);
      for (const auto& items : pages) {
        draw_straight(cr, items);
        // Emits the page and leaves a blank one for the next items; without it all twenty would be
        // drawn on top of each other.
        cairo_show_page(cr);
      }
      cairo_destroy(cr);
      // Finishing completes the PDF on disk, so it belongs inside the timed part, as the writing
      // does in write_pdf.
      cairo_surface_finish(s);
      cairo_surface_destroy(s);
    });
    state.SetIterationTime(ms / 1000);
    state.counters["ms_per_page"] = ms / kPages;
    state.counters["draw_ratio"] = ms / straight;
  }
  fs::remove(file);
}
BENCHMARK(BM_PagePdf)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
