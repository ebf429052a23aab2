#pragma once
// The one face every report is drawn with: Liberation Sans, metric-compatible with the
// proportional font the layouts name. Measuring and drawing share its settings (metric
// hinting off), so that the dump, the PDF and the PNG agree on every width.
#include <string>
#include <string_view>

#include "platform/report/page_writer.h"

typedef struct _cairo cairo_t;

namespace report {

inline constexpr const char* kFace = "Liberation Sans";

// True when the typeface a layout or the user chose is drawn with kFace: the layouts' font
// ("Arial") and kFace itself, or any name the system's fonts resolve to it. Otherwise false
// with the Spanish reason in error.
bool typeface_drawn(std::string_view typeface, std::string* error);

// The advance of the text in thousandths of an inch.
double text_width(std::string_view text, const TextStyle& style);
// The height of a line of text (ascent and descent) in thousandths of an inch.
double line_height(const TextStyle& style);

// Makes kFace in the style current on cr, whose user units are thousandths of an inch.
void select_face(cairo_t* cr, const TextStyle& style);

}  // namespace report
