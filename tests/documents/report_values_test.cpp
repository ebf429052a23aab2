// The frame values of the thirteen reports and the export options built from them.
#include <gtest/gtest.h>

#include "documents/documents.h"
#include "documents/report_frame_state.h"

namespace documents {
namespace {

// The definitions need a layout function, but these tests print nothing, so an empty layout will
// do. It is static because a reference to it is returned.
const report::Layout& no_layout() {
  static const report::Layout l;
  return l;
}

TEST(ReportValues, EachReportsExportOptionsAndIndexLine) {
  ASSERT_EQ(frame_values().size(), 13u);
  for (const FrameValues& f : frame_values()) {
    SCOPED_TRACE(std::string(f.procedure));
    // The columns are all alike; only their number matters, and it is taken from the table for
    // each report.
    const ReportDefinition d = make_definition(
        f.procedure, no_layout, std::vector<ExportColumn>(f.export_columns, {"C", "@s20"}));
    EXPECT_EQ(d.index_line, f.index_line);
    const auto options = export_options(d);
    ASSERT_EQ(options.size(), 9u);
    std::string list;
    // The first option lists the column numbers, each followed by a comma: three columns give
    // "1,2,3,".
    for (int n = 1; n <= f.export_columns; ++n) list += std::to_string(n) + ",";
    const std::vector<std::string> want = {list,
                                           ";",
                                           "Spanish",
                                           "",
                                           std::string(f.entry5),
                                           "",
                                           std::to_string(f.export_columns),
                                           "HTML|EXCEL|WORD|ASCII|XML|",
                                           "REPORT"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(options[i].FIELDPAR, want[i]) << "entry " << i + 1;
    const auto columns = export_columns(d);
    ASSERT_EQ(static_cast<int>(columns.size()), f.export_columns);
    // Column numbers start at 1, so the last one equals the count.
    EXPECT_EQ(columns.back().ID, f.export_columns);
    EXPECT_EQ(columns.back().LONGITUD, 100);
  }
  EXPECT_EQ(export_options(make_definition("liq630r", no_layout, std::vector<ExportColumn>(13)))[0]
                .FIELDPAR,
            "1,2,3,4,5,6,7,8,9,10,11,12,13,");
  EXPECT_EQ(frame_values("wnld:Lqd650r")->entry5, "1");
  EXPECT_EQ(frame_values("Klld:RptLqeRlqEsp")->export_title,
            "Reporte Liquidacion Definitiva Confirmada ");
  // The lookup heeds letter case: "liq630r" was accepted above, but in capitals it is not found
  // and gives a null pointer.
  EXPECT_EQ(frame_values("LIQ630R"), nullptr);
  // A definition that does not agree with the table throws, whereas the loop built every entry
  // with its own count.
  EXPECT_THROW(make_definition("liq640", no_layout, std::vector<ExportColumn>(12)),
               std::logic_error);
}

}  // namespace
}  // namespace documents
