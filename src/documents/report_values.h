#pragma once
// What the frame knows of each of the module's thirteen reports: its export's column count,
// option 5 and title, the first line of its page-image index, and whether it writes
// comma-separated lines of its own. A report builds its definition from them:
//
//   static const documents::ReportDefinition kDef = documents::make_definition(
//       "liq630r", listado_layout, {{"EMPLEADO", "@s20"}, ...});
#include <string_view>
#include <vector>

#include "documents/report_frame.h"

namespace documents {

struct FrameValues {
  std::string_view procedure;
  int export_columns = 0;
  std::string_view entry5;
  std::string_view export_title;
  std::string_view index_line;
  bool own_lines = false;  // writes ".syt" lines (the others leave the file empty)
};

// The thirteen, in the order of the module's report list.
const std::vector<FrameValues>& frame_values();
// Null for a name that is none of them (names compared as written).
const FrameValues* frame_values(std::string_view procedure);

// The definition of one of the thirteen with its layout and export columns. Throws
// std::logic_error for another name or a column count that is not the report's.
ReportDefinition make_definition(std::string_view procedure, const report::Layout& (*layout)(),
                                 std::vector<ExportColumn> export_columns);

}  // namespace documents
