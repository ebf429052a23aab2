/*
 * Supplies the measuring and the drawing of text with the same four faces, sizes and options, so
 * that a width measured for the layout is the width drawn. Measuring goes through a scaled font
 * cached per thread, while select_face puts the same settings on a cairo context. fontconfig is
 * asked only to check that a typeface name leads to kFace. The faces and options are made on first
 * use and shared by all threads for the life of the process.
 */
#include "platform/report/fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/rt/text.h"

namespace report {
namespace {

// A point is 1/72 inch, so 9 points are 125 units.
constexpr double kUnitsPerPoint = 1000.0 / 72.0;

// Gives the family fontconfig picks for the name, a line end and the font's file, or an empty
// string when there is no match. fontconfig offers its nearest font even for a name that is not
// installed, so callers have to compare the family. The lock lets one thread at a time through.
std::string matched_family(const std::string& family) {
  static std::mutex m;
  std::lock_guard lock(m);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string out;
  FcChar8* name = nullptr;
  // name and file point into match, so they are copied before it is destroyed.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    out = reinterpret_cast<const char*>(name);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    out += std::string("\n") + reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return out;
}

cairo_font_options_t* options() {
  static cairo_font_options_t* o = [] {
    cairo_font_options_t* f = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(f, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(f, CAIRO_HINT_STYLE_NONE);
    return f;
  }();
  return o;
}

cairo_font_face_t* face(const TextStyle& s) {
  static cairo_font_face_t* faces[4] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (int k = 0; k < 4; ++k)
      faces[k] = cairo_toy_font_face_create(
          kFace, k & 2 ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
          k & 1 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  });
  // Bit 0 is bold and bit 1 italic, as in the loop above: bold italic is face 3. The caller must
  // not destroy the face.
  return faces[(s.bold ? 1 : 0) | (s.italic ? 2 : 0)];
}

// Scaled fonts are kept per thread: each measures without locks.
cairo_scaled_font_t* scaled(const TextStyle& s) {
  struct Release {
    void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  };
  thread_local std::map<std::tuple<int, bool, bool>, std::unique_ptr<cairo_scaled_font_t, Release>>
      fonts;
  // The map owns the font, so the pointer is good only on this thread and while it runs.
  auto& slot = fonts[{s.points, s.bold, s.italic}];
  if (!slot) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, s.points * kUnitsPerPoint, s.points * kUnitsPerPoint);
    cairo_matrix_init_identity(&identity);
    slot.reset(cairo_scaled_font_create(face(s), &size, &identity, options()));
  }
  return slot.get();
}

}  // namespace

bool typeface_drawn(std::string_view typeface, std::string* error) {
  const std::string asked = rt::trim(typeface);
  const std::string lower = rt::lower(asked);
  // These names go straight to kFace without asking what "Arial" resolves to, so an installed
  // Arial changes nothing; what remains is to check that kFace itself is there.
  if (lower.empty() || lower == "arial" || lower == rt::lower(kFace)) {
    const std::string ours = matched_family(kFace);
    if (rt::lower(ours.substr(0, ours.find('\n'))) == rt::lower(kFace)) return true;
    if (error)
      *error = std::string("No está instalada la fuente ") + kFace + " (fonts-liberation2)";
    return false;
  }
  const std::string found = matched_family(asked);
  // Without a line end find gives npos and substr takes the whole string, so an empty result
  // simply fails the comparison.
  if (rt::lower(found.substr(0, found.find('\n'))) == rt::lower(kFace)) return true;
  if (error)
    *error = "La fuente " + asked + " no se puede usar en los reportes: corresponde al archivo " +
             (found.find('\n') == std::string::npos ? std::string("(ninguno)")
                                                    : found.substr(found.find('\n') + 1)) +
             ", no a " + kFace;
  return false;
}

double text_width(std::string_view text, const TextStyle& style) {
  // Cairo needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(scaled(style), s.c_str(), &e);
  // The advance, not the inked width: blanks at the end count too.
  return e.x_advance;
}

double line_height(const TextStyle& style) {
  cairo_font_extents_t e;
  cairo_scaled_font_extents(scaled(style), &e);
  return e.ascent + e.descent;
}

void select_face(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, face(style));
  cairo_set_font_size(cr, style.points * kUnitsPerPoint);
  cairo_set_font_options(cr, options());
}

}  // namespace report
