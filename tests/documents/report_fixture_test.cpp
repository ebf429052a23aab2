// The company of the report tests writes on both engines what its header promises.
#include <gtest/gtest.h>

#include "support/db_fixture.h"
#include "support/fixture/reports.h"
#include "support/statements.h"

namespace {

class ReportFixture : public dbtest::DbTest {};

TEST_F(ReportFixture, EveryKindOfSettlementWithItsLinesAndTheRowsItMisses) {
  if (IsSkipped()) return;
  const fixture::Reports r = fixture::build_reports();
  using testsupport::count_rows;
  // Each condition is counted together with the CNS that build_reports returned for that header,
  // so a header written in the wrong state counts 0 and the failure prints the condition that
  // missed.
  const struct {
    int cns;
    const char* where;
  } headers[] = {{r.pending, "ESTADO = ' ' AND INDRELIQ = ' '"},
                 {r.payroll, "ESTADO = '1'"},
                 {r.closed, "ESTADO = '2' AND EMPLEADO = 'E3'"},
                 {r.deferred, "ESTADO = 'X' AND EMPLEADO = 'E3'"},
                 {r.automatic, "INDRELIQ = '1'"},
                 {r.manual, "INDRELIQ = '2'"},
                 {r.orphan, "EMPLEADO = 'E9'"}};
  for (const auto& h : headers)
    EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(h.cns) + " AND " + h.where), 1)
        << h.where;
  EXPECT_EQ(count_rows("LQD", "ESTADO = '2'"), 1);  // the payment in kind
  // A settlement line carries concept 0777 while the concept table lacks it, so a report that
  // looks the concept up meets a miss.
  EXPECT_EQ(count_rows("LQD", "CONCEPTO = '0777'"), 1);
  EXPECT_EQ(count_rows("CPT", "CONCEPTO = '0777'"), 0);
  EXPECT_EQ(count_rows("EMP", "EMPLEADO = 'E9'"), 0);
  EXPECT_EQ(count_rows("CCO", "CCOSTO = 'CC9'"), 0);
  // These are the closed and the deferred header checked above; a third one for E3 would break the
  // count.
  EXPECT_EQ(count_rows("LQE", "EMPLEADO = 'E3'"), 2);
  EXPECT_EQ(count_rows("BCU"), 3);
  EXPECT_EQ(count_rows("FNC"), 2);
  EXPECT_EQ(count_rows("FEM", "EMPLEADO = 'E3'"), 0);
}

}  // namespace
