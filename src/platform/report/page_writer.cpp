#include "platform/report/page_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace report {
namespace {

constexpr double kPointsPerUnit = 72.0 / 1000.0;
constexpr const char* kFont = "Liberation Sans";

double pt(int units) {
  return units * kPointsPerUnit;
}

// Keeps well-formed UTF-8 sequences; anything else, and control characters, become blanks.
size_t sequence_length(std::string_view s, size_t i) {
  const unsigned char c = s[i];
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequence_length(text, i);
    if (n == 0 || (n == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F))) {
      out += ' ';
      i += n ? n : 1;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

Document::Document(int page_width, int page_height)
    : width_(page_width), height_(page_height), pages_(1) {}

void Document::new_page() {
  pages_.emplace_back();
}

void Document::text(Point at, std::string_view text, TextStyle style) {
  pages_.back().push_back({Item::Text, at, {}, printable(text), style});
}

void Document::line(Point from, Point to, int thickness) {
  pages_.back().push_back({Item::Line, from, to, {}, {}, thickness});
}

void Document::box(Box b, int thickness) {
  pages_.back().push_back({Item::Box, {b.x, b.y}, {b.width, b.height}, {}, {}, thickness});
}

void Document::shade(Box b, double grey) {
  pages_.back().push_back({Item::Shade, {b.x, b.y}, {b.width, b.height}, {}, {}, 0, grey});
}

bool Document::write_pdf(const std::string& path, std::string* error) const {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pt(width_), pt(height_));
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : pages_) {
    for (const Item& it : page) {
      cairo_save(cr);
      switch (it.kind) {
        case Item::Text: {
          cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                                 it.style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
          cairo_set_font_size(cr, it.style.points);
          cairo_text_extents_t e;
          cairo_text_extents(cr, it.text.c_str(), &e);
          double x = pt(it.a.x);
          if (it.style.align == Align::Right) x -= e.x_advance;
          if (it.style.align == Align::Centre) x -= e.x_advance / 2;
          cairo_move_to(cr, x, pt(it.a.y));
          cairo_show_text(cr, it.text.c_str());
          break;
        }
        case Item::Line:
          cairo_set_line_width(cr, pt(it.thickness));
          cairo_move_to(cr, pt(it.a.x), pt(it.a.y));
          cairo_line_to(cr, pt(it.b.x), pt(it.b.y));
          cairo_stroke(cr);
          break;
        case Item::Box:
          cairo_set_line_width(cr, pt(it.thickness));
          cairo_rectangle(cr, pt(it.a.x), pt(it.a.y), pt(it.b.x), pt(it.b.y));
          cairo_stroke(cr);
          break;
        case Item::Shade:
          cairo_set_source_rgb(cr, it.grey, it.grey, it.grey);
          cairo_rectangle(cr, pt(it.a.x), pt(it.a.y), pt(it.b.x), pt(it.b.y));
          cairo_fill(cr);
          break;
      }
      cairo_restore(cr);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t st = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    if (error) *error = cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace report
