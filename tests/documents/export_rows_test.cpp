// The export rows a report keeps for its "Exportacion" button: past the block that stays in
// memory they are read back from their file as they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/report_frame_state.h"

namespace {

TEST(ExportRows, RowsPastTheMemoryBlockReadBackAsAdded) {
  documents::ExportRows rows;
  std::vector<std::vector<std::string>> added;
  const std::string long_value(300, 'x');
  for (int i = 0; i < 30000; ++i) {
    std::vector<std::string> v = {"E" + std::to_string(i), "PEÑA ANA " + std::to_string(i % 97),
                                  i % 7 == 0 ? long_value : std::to_string(i * 31), "", ""};
    if (i % 1000 == 5) v = {"", "", ""};  // a row with nothing filled
    rows.add(std::vector<std::string_view>(v.begin(), v.end()));
    // Kept: trailing empty values left out, a value cut to 255 characters.
    while (!v.empty() && v.back().empty()) v.pop_back();
    if (v.size() > 2 && v[2] == long_value) v[2].resize(255);
    added.push_back(v);
  }
  ASSERT_EQ(rows.size(), added.size());
  // Out of order, as the export window may ask.
  for (size_t i : {size_t{29999}, size_t{0}, size_t{5}, size_t{14000}, size_t{1005}})
    EXPECT_EQ(rows.row(i), added[i]) << i;
  std::vector<std::string> got;
  for (size_t i = 0; i < added.size(); ++i) {
    rows.row(i, got);
    ASSERT_EQ(got, added[i]) << i;
  }
}

}  // namespace
