#pragma once
// The dump of a page: one line per item in drawing order, whole units, stable across runs so
// that tests compare pages as text.
//   T x y width height align points style [#rrggbb] "text"   align L R C; style N B I BI
//   L x1 y1 x2 y2 thickness
//   B x y width height thickness
//   S x y width height grey            grey in thousandths, 0 black
//   I x y width height "file"
// In quoted text a '"' or '\' is written after a '\'.
#include <string>
#include <string_view>

#include "platform/report/page_writer.h"

namespace report {

void append_dump(std::string& out, const Document::Item& item);  // with its line end
// False for a line that is not an item's dump.
bool read_dump(std::string_view line, Document::Item& item);

}  // namespace report
