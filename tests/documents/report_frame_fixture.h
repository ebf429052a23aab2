#pragma once
// The report frame's tests: a database with a user who may run the test listing, an output
// folder of the test's own, the printers configured, and the listing itself: one detail per
// employee (code and name), its comma-separated line and export row, over the statement
// the test may change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "documents/documents.h"
#include "platform/ui/script_display.h"
#include "support/db_fixture.h"

namespace documents {

inline constexpr const char* kListing = "Prueba:Listado";

const ReportDefinition& listing();

class ReportFrameTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // n employees E001.. with the names APELLIDOi NOMBREi.
  static void employees(int n);
  testing::Capture run(const testing::OutputChoice& choice);
  testing::Capture run(const testing::OutputChoice& choice, const ReportWork& work);

  // The listing's work: the statement, and what it does besides for each row (before the
  // row is printed), with the row's number from 1.
  std::string statement = "SELECT * FROM EMP ORDER BY EMP.EMPLEADO";
  std::function<void(ReportRun&, int)> each_row;
  ReportWork listing_work();

  std::string folder;
  ui::ScriptDisplay script;
};

}  // namespace documents
