// The statements of the payment relations, whole: by state and date kind, with and without a
// payment form, a classification and a self-service condition, and the bank range with and
// without the branch switch. Dates are written as the engine in use compares them.
#include <gtest/gtest.h>

#include "payments/relpag_statement.h"
#include "relation_fixture.h"

namespace paytest {
namespace {

// Compared character by character, so the doubled blanks around the operators are part of the
// expectation.
constexpr const char* kBase =
    "SELECT * FROM LQE, LQD WHERE LQE.EMPLEADO  =  LQD.EMPLEADO  AND LQE.F_RETIRO  =  "
    "LQD.F_RETIRO  AND LQE.CNS       =  LQD.CNS_LQE  AND  LQE.INDRELIQ NOT IN('1','2')";

class RelationStatements : public RelationTest {
 protected:
  // Covers the whole of June 2024. What is not set here keeps the defaults of ReportScope, and
  // each test fills in only the fields its cases vary.
  documents::ReportScope scope(const char* state, char kind) {
    documents::ReportScope s;
    s.state_code = state;
    s.date_kind = kind;
    s.from = rt::date(6, 1, 2024);
    s.to = rt::date(6, 30, 2024);
    s.date_picture = "@D12";
    return s;
  }
  // Writes the bounds with the scope's own date(), so the expected text carries the same date
  // literals as the statement on either engine.
  std::string range(const documents::ReportScope& s) {
    return s.date(s.from) + " AND " + s.date(s.to);
  }
};

TEST_F(RelationStatements, ByBreakPerStateDateKindFormAndClassification) {
  struct Case {
    const char* state;
    char kind;
    const char* form;
    const char* filter;
    const char* order;
    const char* self;
    std::string where;  // after the base, the range written as {}
    const char* tail;
  };
  // The state decides the shape: '2' puts the state condition before the dates, a blank one
  // becomes ESTADO = ' ' after them, and 'T' or 't' adds none. The date kind picks the column for
  // both the range and the end of the order: R gives F_RETIRO, L gives F_LIQ and C gives
  // FECHACTABLE. A chosen order goes in front of employee and date, and a quote in a literal is
  // doubled, so O'B becomes 'O''B'.
  const Case cases[] = {
      {"2", 'R', "", "", "", "", " AND LQE.ESTADO  = '2' AND LQE.F_RETIRO  BETWEEN {}",
       " ORDER BY  LQE.EMPLEADO,LQE.F_RETIRO"},
      {"", 'L', "", "", "", "", " AND LQE.F_LIQ  BETWEEN {} AND LQE.ESTADO  = ' '",
       " ORDER BY  LQE.EMPLEADO,LQE.F_LIQ"},
      {"T", 'C', "", "", "", "", " AND LQE.FECHACTABLE  BETWEEN {}",
       " ORDER BY  LQE.EMPLEADO,LQE.FECHACTABLE"},
      {"t", 'R', "TR", "", "", "", " AND LQE.F_RETIRO  BETWEEN {} AND LQE.FORMAPAGO  = 'TR'",
       " ORDER BY  LQE.EMPLEADO,LQE.F_RETIRO"},
      {"X", 'R', "O'B", "LQD.DPTO >= 'A' AND LQD.DPTO <= 'B'", "LQD.DPTO", "LQE.EMPLEADO <> 'E5'",
       " AND LQE.ESTADO  = 'X' AND LQE.F_RETIRO  BETWEEN {} AND LQE.FORMAPAGO  = 'O''B' AND "
       "LQD.DPTO >= 'A' AND LQD.DPTO <= 'B' AND LQE.EMPLEADO <> 'E5'",
       " ORDER BY LQD.DPTO, LQE.EMPLEADO,LQE.F_RETIRO"},
      // A criterion on the payment form takes the window's place.
      {"1", 'R', "TR", "LQE.FORMAPAGO >= 'EF' AND LQE.FORMAPAGO <= 'EF'", "LQE.FORMAPAGO", "",
       " AND LQE.ESTADO  = '1' AND LQE.F_RETIRO  BETWEEN {} AND LQE.FORMAPAGO >= 'EF' AND "
       "LQE.FORMAPAGO <= 'EF'",
       " ORDER BY LQE.FORMAPAGO, LQE.EMPLEADO,LQE.F_RETIRO"},
  };
  for (const Case& c : cases) {
    documents::ReportScope s = scope(c.state, c.kind);
    s.payment_form = c.form;
    s.filter = c.filter;
    s.order = c.order;
    s.self_service = c.self;
    // Works on a copy because the case is const. Each where needs its {} marker: without one, find
    // returns npos and replace throws.
    std::string where = c.where;
    where.replace(where.find("{}"), 2, range(s));
    EXPECT_EQ(payments::break_sql(s).statement(), kBase + where + c.tail) << c.state << c.kind;
  }
}

TEST_F(RelationStatements, ByBankPerBranchSwitchAndBounds) {
  struct Case {
    const char* state;
    bool branch;
    const char* from;
    const char* to;
    const char* form;
    std::string bounds;
  };
  // With the switch off only the bank part of a bound counts, so "07  S1" gives '07'. With it on,
  // bank and branch compare as a pair: from "07  S1", bank 07 with branch S0 fails, while bank 08
  // with S0 passes because its bank is already greater. A bound without a branch falls back to the
  // plain bank comparison.
  const Case cases[] = {
      {"2", false, "07", "09", "", " AND LQE.BANCO >= '07' AND LQE.BANCO <= '09'"},
      {"T", false, "07  S1", "09   ", "TR",
       " AND LQE.BANCO >= '07' AND LQE.BANCO <= '09' AND LQE.FORMAPAGO  = 'TR'"},
      {"2", true, "07  S1", "09  S'3", "",
       " AND (LQE.BANCO > '07' OR (LQE.BANCO = '07' AND LQE.SUCURSAL >= 'S1')) AND (LQE.BANCO < "
       "'09' OR (LQE.BANCO = '09' AND LQE.SUCURSAL <= 'S''3'))"},
      {"2", true, "07", "09", "", " AND LQE.BANCO >= '07' AND LQE.BANCO <= '09'"},
  };
  for (const Case& c : cases) {
    documents::ReportScope s = scope(c.state, 'R');
    s.branch = c.branch;
    s.bank_from = c.from;
    s.bank_to = c.to;
    s.payment_form = c.form;
    // 'T' is the one state in these cases that adds no condition.
    const std::string state =
        std::string(c.state) == "T" ? "" : " AND LQE.ESTADO  = '" + std::string(c.state) + "'";
    EXPECT_EQ(payments::bank_sql(s).statement(),
              kBase + state + " AND LQE.F_RETIRO  BETWEEN " + range(s) + c.bounds +
                  " ORDER BY LQE.BANCO,LQE.SUCURSAL,LQE.EMPLEADO,LQE.F_RETIRO")
        << c.from << " " << c.to;
  }
}

}  // namespace
}  // namespace paytest
