// One layout drawn as a PDF and as PNG pages: the pages, the JPEG kept as JPEG, the PNG's size
// at 96 dpi; the PNG of its first page stays in the build's picture folder for a look.
#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/report/report.h"

namespace {

using report::Align;
using report::Control;
using report::Value;

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes a 64 by 32 picture with real JPEG data, so the PDF test can tell whether that data is
// passed on unchanged.
void write_jpeg(const std::string& path) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&c, f);
  c.image_width = 64;
  c.image_height = 32;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(64 * 3);
  // The library advances next_scanline with each row written, which is what ends the loop.
  while (c.next_scanline < c.image_height) {
    // Red and green are constant while blue rises from 0 to 252 across the row, within one byte.
    for (int x = 0; x < 64; ++x) row[x * 3] = 40, row[x * 3 + 1] = 90, row[x * 3 + 2] = x * 4;
    unsigned char* rows[] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // Writes out the remaining data, so it has to come before the file is closed.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// Makes a plain dark grey square of 40 by 40 pixels, the second image format a page has to draw.
void write_png(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per process, so that parallel runs do not delete each other's pictures.
    dir_ = fs::temp_directory_path() / ("klld-render-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    write_jpeg((dir_ / "logo.jpg").string());
    write_png((dir_ / "sello.png").string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A listing page: a header with the logo, a shaded heading, lines, a boxed total.
  report::Document document(int lines) {
    // The area for the lines starts at 1600 and is 6000 high, so it ends at 7600. The header above
    // and the footer below are placed to stay clear of it.
    report::Layout l{.name = "MUESTRA", .landscape = true, .area = {500, 1600, 10000, 6000}};
    l.values = {{Value::Text, "EMPLEADO"}, {Value::Text, "NOMBRE"}, {Value::Number, "NETO"}};
    // Starts at 200 and is 1400 high, so it ends at 1600, just where the lines begin. The control
    // marked as logo is drawn from the file given when the report is opened, not from the name in
    // its text.
    l.page_header = report::Band{
        .height = 1400,
        .controls =
            {{.kind = Control::Image,
              .width = 1200,
              .height = 600,
              .text = "TELVAR.JPG",
              .logo = true},
             {.kind = Control::Text,
              .x = 1500,
              .y = 100,
              .width = 7000,
              .height = 250,
              .text = "Relaciones de Pago de Liquidacion Definitiva",
              .align = Align::Centre,
              .font = report::Font{.points = 14, .bold = true}},
             {.kind = Control::PageNumber,
              .x = 8500,
              .y = 100,
              .width = 1500,
              .height = 150,
              .picture = "@pPagina <<<#p",
              .align = Align::Right},
             {.kind = Control::Image,
              .x = 9400,
              .y = 400,
              .width = 600,
              .height = 600,
              .text = (dir_ / "sello.png").string()},
             {.kind = Control::Shade, .y = 1100, .width = 10000, .height = 250, .thickness = 850},
             {.kind = Control::Text,
              .x = 100,
              .y = 1150,
              .width = 1500,
              .height = 150,
              .text = "Empleado"},
             {.kind = Control::Text,
              .x = 1700,
              .y = 1150,
              .width = 4000,
              .height = 150,
              .text = "Nombre"},
             {.kind = Control::Text,
              .x = 7500,
              .y = 1150,
              .width = 2400,
              .height = 150,
              .text = "Neto",
              .align = Align::Right}},
        .x = 500,
        .y = 200};
    // Sums NETO and never resets, so the amount carries over from one page to the next.
    report::Control total{.kind = Control::Field,
                          .x = 7500,
                          .y = 100,
                          .width = 2400,
                          .height = 150,
                          .text = "NETO",
                          .picture = "@n-18.2",
                          .align = Align::Right,
                          .total = report::Total::Sum,
                          .reset = report::Reset::Never};
    // At 7700 it begins 100 below the end of the line area.
    l.page_footer =
        report::Band{.height = 400,
                     .controls = {{.kind = Control::Frame, .width = 10000, .height = 350},
                                  {.kind = Control::Text,
                                   .x = 100,
                                   .y = 100,
                                   .width = 3000,
                                   .height = 150,
                                   .text = "Total General ......."},
                                  total},
                     .x = 500,
                     .y = 7700};
    // Each line takes 219, and 6000 / 219 is 27.4, so 27 whole lines fit on a page. The rule at
    // 200, 5 thick, stays within that height.
    l.details = {{.name = "linea",
                  .height = 219,
                  .controls = {{.kind = Control::Field,
                                .x = 100,
                                .width = 1500,
                                .height = 150,
                                .text = "EMPLEADO",
                                .picture = "@s20"},
                               {.kind = Control::Field,
                                .x = 1700,
                                .width = 4000,
                                .height = 150,
                                .text = "NOMBRE",
                                .picture = "@s30"},
                               {.kind = Control::Field,
                                .x = 7500,
                                .width = 2400,
                                .height = 150,
                                .text = "NETO",
                                .picture = "@n-18.2",
                                .align = Align::Right},
                               {.kind = Control::Rule, .y = 200, .width = 10000, .thickness = 5}}}};
    std::string error;
    auto r = report::Report::open(l, {.logo = (dir_ / "logo.jpg").string()}, &error);
    EXPECT_TRUE(r) << error;
    // The values are set anew before each line is printed; k makes each name and amount different.
    for (int k = 1; k <= lines; ++k) {
      r->set("EMPLEADO", std::to_string(1000 + k));
      r->set("NOMBRE", "PÉREZ GÓMEZ, ANA MARÍA " + std::to_string(k));
      r->set("NETO", 1234567.5 * k);
      r->print("linea");
    }
    // Ends the report and hands over the finished document, which no longer needs the layout
    // above.
    return r->finish();
  }
  fs::path dir_;
};

TEST_F(Render, TheSameItemsMakeThePdfAndAPngPerPage) {
  const report::Document doc = document(40);  // 27 lines to a page
  // 27 lines fill the first page and the other 13 go on the second.
  ASSERT_EQ(doc.page_count(), 2);
  EXPECT_EQ(doc.page_width(), 11000);

  const fs::path pdf = dir_ / "muestra.pdf";
  std::string error;
  ASSERT_TRUE(doc.write_pdf(pdf.string(), &error)) << error;
  const std::string bytes = read(pdf);
  const std::regex page("/Type /Page\\b[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}), 2);
  // DCTDecode is the PDF filter for JPEG data. Had the logo been unpacked and stored as plain
  // pixels, the name would not appear.
  EXPECT_NE(bytes.find("/DCTDecode"), std::string::npos);  // the logo stays a JPEG

  // This folder lies outside the temporary one, so the picture survives the clean-up after the
  // test.
  fs::create_directories(KLLD_PICTURES_DIR);
  const fs::path png = fs::path(KLLD_PICTURES_DIR) / "report-sample-1.png";
  ASSERT_TRUE(doc.write_png(1, png.string(), 96, &error)) << error;
  // Loads the PNG back, so the size checked is that of the file written and not of a surface in
  // memory.
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  // The page is 11000 wide, at 1000 to the inch: 11 inches × 96 dots = 1056. The height of 816 is
  // 8.5 inches at the same resolution.
  EXPECT_EQ(cairo_image_surface_get_width(s), 1056);
  EXPECT_EQ(cairo_image_surface_get_height(s), 816);
  cairo_surface_destroy(s);
}

TEST_F(Render, AnImageThatCannotBeReadOrAFileThatCannotBeWrittenIsAFailure) {
  report::Document doc;
  // The image is only named here, before its file exists; the failure comes when the page is
  // written.
  doc.image({0, 0, 100, 100}, (dir_ / "no-es-imagen.png").string());
  // The temporary stream closes at the end of the statement, so the text is on disk before the PDF
  // is tried. The name says PNG but the content is not an image.
  std::ofstream(dir_ / "no-es-imagen.png") << "texto";
  std::string error;
  EXPECT_FALSE(doc.write_pdf((dir_ / "x.pdf").string(), &error));
  EXPECT_NE(error.find("No se pudo leer la imagen"), std::string::npos) << error;
  // Cleared so that the next check cannot pass on the message left by the PDF.
  error.clear();
  EXPECT_FALSE(doc.write_png(1, (dir_ / "x.png").string(), 96, &error));
  EXPECT_NE(error.find("No se pudo leer la imagen"), std::string::npos) << error;
  // No image is drawn here, so this failure comes from the output path and not from a picture.
  report::Document empty;
  error.clear();
  EXPECT_FALSE(empty.write_png(1, "/no/such/folder/x.png", 96, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
