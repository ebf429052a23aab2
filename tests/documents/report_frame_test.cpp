// The report frame, through a small listing of employees: the destinations and their files,
// the export rows, the page count, cancel, failures, the rights before the dialog and what
// the shut-down puts back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "documents/documents.h"
#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "platform/ui/script_display.h"
#include "report_frame_fixture.h"
#include "shared/module_globals.h"
#include "suite/siblings/zef55.h"
#include "suite/tables.h"

namespace documents {
namespace {

using testing::Capture;
using testing::OutputChoice;

TEST_F(ReportFrameTest, TheWorkRunsOnceAndItsPagesReachThePreview) {
  employees(3);
  testing::expect_windows(script);
  const Capture got = run({});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(got.result.ok());
  EXPECT_TRUE(got.previewed);
  ASSERT_EQ(got.pages.size(), 1u);
  EXPECT_NE(got.pages[0].find("APELLIDO2 NOMBRE2"), std::string::npos) << got.pages[0];
  EXPECT_EQ(got.export_rows.size(), 3u);
}

}  // namespace
}  // namespace documents
