// The one drawing routine of the page model: the same calls draw a page on a PDF surface and
// on the image surface of a PNG, in thousandths of an inch scaled to the surface.
#include <cstddef>
#include <cstdio>

#include <cairo-pdf.h>
#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/report/fonts.h"
#include "platform/report/page_writer.h"

namespace report {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// mgr has to stay the first member: error_exit receives a pointer to it and casts that back to the
// whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// A JPEG decoded into an image surface that carries the file's bytes, so that a PDF keeps it
// as the JPEG it is.
cairo_surface_t* read_jpeg(const std::string& bytes) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  // libjpeg's own error_exit ends the process, and a replacement must not return to the library,
  // so this one jumps back to the setjmp in read_jpeg.
  err.mgr.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
  };
  cairo_surface_t* surface = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  // Three bytes per pixel also for a grey JPEG, which is what the row buffer of width * 3 expects.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, info.output_width, info.output_height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo may pad its rows, so a row starts at y * stride.
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> row(info.output_width * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* rows[] = {row.data()};
    // Taken before the read, which moves output_scanline on to the next row.
    const unsigned y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
    // A pixel is one 32-bit value, 0x00RRGGBB: the bytes 255, 128, 0 become 0xFF8000.
    for (unsigned x = 0; x < info.output_width; ++x)
      out[x] = (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(surface);
  // A heap copy, because bytes belongs to the caller and the surface outlives this call. The
  // lambda deletes it once cairo no longer needs the data.
  auto* kept = new std::string(bytes);
  cairo_surface_set_mime_data(
      surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(kept->data()),
      kept->size(), [](void* p) { delete static_cast<std::string*>(p); }, kept);
  return surface;
}

// Feeds cairo a PNG held in memory. The closure pairs the bytes with the position reached, which
// each successful call moves on by length; a request beyond the end fails whole, since cairo
// accepts no short read.
cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* in = static_cast<std::pair<const std::string*, size_t>*>(closure);
  if (in->second + length > in->first->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(in->first->data() + in->second, length, data);
  in->second += length;
  return CAIRO_STATUS_SUCCESS;
}

// Images read once per drawing run.
class Images {
 public:
  ~Images() {
    for (auto& [file, s] : kept_)
      if (s) cairo_surface_destroy(s);
  }
  // The surface is borrowed: it lives until this object is destroyed. Null means the file could
  // not be read, and as the null entry goes into the map first, a failure is remembered too. The
  // first bytes decide the format, not the file's extension; a file that cannot be opened gives no
  // bytes and matches neither.
  cairo_surface_t* get(const std::string& file) {
    auto [it, fresh] = kept_.try_emplace(file, nullptr);
    if (!fresh) return it->second;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
      it->second = read_jpeg(bytes);
    } else if (bytes.rfind("\x89PNG", 0) == 0) {
      std::pair<const std::string*, size_t> closure{&bytes, 0};
      cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_bytes, &closure);
      // Cairo hands back a surface object even on failure, so the status has to be asked.
      if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        it->second = s;
      else
        cairo_surface_destroy(s);
    }
    return it->second;
  }

 private:
  std::map<std::string, cairo_surface_t*> kept_;
};

// Expects cr to have black as its source and thousandths of an inch as its units, and leaves both
// so for the next page. Later items cover earlier ones. An unreadable image stops the page at that
// item and returns false.
bool draw_page(cairo_t* cr, const std::vector<Document::Item>& items, Images& images,
               std::string* error) {
  using K = Document::Item::Kind;
  // The face is chosen again only when the style changes; a text is clipped only when it
  // goes beyond its box.
  const TextStyle* face = nullptr;
  cairo_font_extents_t fe{};
  for (const Document::Item& it : items) {
    if (it.kind == K::Text) {
      const TextStyle& st = it.style;
      // The face is selected before the cairo_save of a clipped text: inside it, the restore would
      // undo the selection while face still said it was in force.
      if (!face || face->points != st.points || face->bold != st.bold ||
          face->italic != st.italic) {
        select_face(cr, st);
        cairo_font_extents(cr, &fe);
        face = &st;
      }
      cairo_text_extents_t te;
      cairo_text_extents(cr, it.text.c_str(), &te);
      const bool clip = te.x_advance > it.b.x || fe.ascent + fe.descent > it.b.y;
      if (clip) {
        cairo_save(cr);
        cairo_rectangle(cr, it.a.x, it.a.y, it.b.x, it.b.y);
        cairo_clip(cr);
      }
      const uint32_t c = st.colour;
      // Black is the standing source, so only a coloured text sets one, and puts black back
      // afterwards for the texts that follow.
      if (c)
        cairo_set_source_rgb(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0,
                             (c & 255) / 255.0);
      // With a box at x 500, 4000 wide, and an advance of 1000, the text starts at 3500 when right
      // aligned and at 2000 when centred. An advance of 4200 aligned right starts at 300, and the
      // clip cuts its first 200 units.
      double x = it.a.x;
      if (st.align == Align::Right) x += it.b.x - te.x_advance;
      if (st.align == Align::Centre) x += (it.b.x - te.x_advance) / 2;
      // Cairo places text by its baseline, so the ascent is added to keep the top of the line at
      // the top of the box.
      cairo_move_to(cr, x, it.a.y + fe.ascent);
      cairo_show_text(cr, it.text.c_str());
      if (c) cairo_set_source_rgb(cr, 0, 0, 0);
      if (clip) cairo_restore(cr);
      continue;
    }
    cairo_save(cr);
    switch (it.kind) {
      case K::Text:
        break;
      case K::Line:
        cairo_set_line_width(cr, it.thickness);
        cairo_move_to(cr, it.a.x, it.a.y);
        cairo_line_to(cr, it.b.x, it.b.y);
        cairo_stroke(cr);
        break;
      case K::Box:
        cairo_set_line_width(cr, it.thickness);
        // The stroke is centred on the outline: a thickness of 10 reaches 5 units outside the box.
        cairo_rectangle(cr, it.a.x, it.a.y, it.b.x, it.b.y);
        cairo_stroke(cr);
        break;
      case K::Shade:
        cairo_set_source_rgb(cr, it.grey, it.grey, it.grey);
        cairo_rectangle(cr, it.a.x, it.a.y, it.b.x, it.b.y);
        cairo_fill(cr);
        break;
      case K::Image: {
        cairo_surface_t* img = images.get(it.text);
        if (!img) {
          cairo_restore(cr);
          if (error) *error = "No se pudo leer la imagen " + it.text;
          return false;
        }
        const double w = cairo_image_surface_get_width(img),
                     h = cairo_image_surface_get_height(img);
        // The clip is set while the units are still the page's; after the scale below they are the
        // image's pixels.
        cairo_rectangle(cr, it.a.x, it.a.y, it.b.x, it.b.y);
        cairo_clip(cr);
        cairo_translate(cr, it.a.x, it.a.y);
        // An image of 200 x 100 pixels in a box of 1000 x 500 is scaled by 5 both ways. The two
        // factors are independent, so a box of other proportions stretches it.
        cairo_scale(cr, it.b.x / w, it.b.y / h);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        break;
      }
    }
    cairo_restore(cr);
  }
  return true;
}

// Writes the image surface as a PNG: grey when every pixel is, and at a low compression,
// which keeps the writing near the drawing's time.
bool write_png_file(cairo_surface_t* s, const std::string& path) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  bool grey = true;
  for (int y = 0; grey && y < h; ++y) {
    const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[x];
      // Grey means that red and green both equal blue; the unused top byte is left out. The first
      // coloured pixel ends both loops.
      if (((p >> 16) & 255) != (p & 255) || ((p >> 8) & 255) != (p & 255)) {
        grey = false;
        break;
      }
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  bool ok = png && info;
  // libpng reports an error by jumping back here, which skips the writing and goes on to the
  // clean-up below.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, w, h, 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        if (grey) {
          // The three channels are equal here, so the lowest byte stands for all; the row then
          // uses a third of its buffer.
          row[x] = px[x] & 255;
        } else {
          row[x * 3] = (px[x] >> 16) & 255;
          row[x * 3 + 1] = (px[x] >> 8) & 255;
          row[x * 3 + 2] = px[x] & 255;
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose comes first so that the file is closed even after a failure. Its result counts because
  // buffered bytes may only reach the disk then.
  return std::fclose(f) == 0 && ok;
}

// Only reads the surface's status and turns a failure into text; it does not finish the surface.
bool finished(cairo_surface_t* s, std::string* error) {
  const cairo_status_t st = cairo_surface_status(s);
  if (st == CAIRO_STATUS_SUCCESS) return true;
  if (error) *error = cairo_status_to_string(st);
  return false;
}

}  // namespace

bool Document::write_pdf(const std::string& path, std::string* error) const {
  // A PDF surface is measured in points, 72 to the inch: a page 8500 wide becomes 612 points.
  constexpr double kPointsPerUnit = 72.0 / 1000.0;
  Surface surface(
      cairo_pdf_surface_create(path.c_str(), width_ * kPointsPerUnit, height_ * kPointsPerUnit),
      cairo_surface_destroy);
  if (!finished(surface.get(), error)) return false;
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
  Images images;
  bool ok = true;
  // One Images serves the whole run, so a picture repeated on every page is read once. The count
  // includes the page still being filled.
  for (int n = 1; ok && n <= page_count(); ++n) {
    ok = draw_page(cr, page(n), images, error);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so the status is asked again afterwards. A failed
  // draw_page leaves its own reason in error unless the surface failed as well.
  cairo_surface_finish(surface.get());
  return finished(surface.get(), error) && ok;
}

bool Document::write_png(int number, const std::string& path, int dpi, std::string* error) const {
  // Pixels per unit: at 96 dpi a page 8500 wide gives 816 pixels, the 0.5 rounding to the nearest.
  const double scale = dpi / 1000.0;
  Surface surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width_ * scale + 0.5),
                                 static_cast<int>(height_ * scale + 0.5)),
      cairo_surface_destroy);
  if (!finished(surface.get(), error)) return false;
  cairo_t* cr = cairo_create(surface.get());
  // The sheet is painted white first, then black is restored as the source that draw_page counts
  // on.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_scale(cr, scale, scale);
  Images images;
  const bool ok = draw_page(cr, page(number), images, error);
  cairo_destroy(cr);
  if (!ok) return false;
  if (write_png_file(surface.get(), path)) return true;
  if (error) *error = "No se pudo escribir el archivo " + path;
  return false;
}

}  // namespace report
