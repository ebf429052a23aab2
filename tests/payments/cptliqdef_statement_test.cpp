// The statements of the payment sheets and the concept totals: the state clause for each
// code ('T' none), the date column by kind, the concept range by the switch, the criteria and
// the self-service condition, and bounds with quotes kept as literals.
#include <gtest/gtest.h>

#include "cptliqdef_fixture.h"
#include "payments/cptliqdef_statement.h"
#include "suite/siblings/sql_literal.h"

namespace sheettest {
namespace {

// Both statements share this join, which also drops re-settlements. They are compared as whole
// strings, so the doubled blanks count.
const std::string kLines =
    " WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  LQE.F_RETIRO  AND LQD.CNS_LQE   "
    "=  LQE.CNS  AND  LQE.INDRELIQ NOT IN('1','2')";

// The date kind and the concept switch keep their defaults, which the criteria test below relies
// on: retirement dates, and no concept range in the sheet.
documents::ReportScope base() {
  documents::ReportScope s;
  s.from = day(1);
  s.to = day(30);
  return s;
}

class Statements : public SheetTest {};

TEST_F(Statements, PaymentSheetsByStateDateKindAndConceptRange) {
  const documents::ReportScope b = base();
  // The dates are written by the scope's own date(), so these tests check where a date stands in
  // the statement and not how it is spelled.
  const std::string range =
      " AND LQE.F_RETIRO  BETWEEN " + b.date(day(1)) + " AND " + b.date(day(30));
  const std::string liq = " AND LQE.F_LIQ  BETWEEN " + b.date(day(1)) + " AND " + b.date(day(30));
  const std::string acc =
      " AND LQE.FECHACTABLE  BETWEEN " + b.date(day(1)) + " AND " + b.date(day(30));
  // A blank state code asks for the state ' ', while "T" and "t" leave the clause out. The kind
  // changes the second sort key along with the date column: 'L' filters and sorts by F_LIQ, 'C' by
  // FECHACTABLE.
  const struct {
    char kind;
    const char* state;
    const char* switch_;
    std::string tail;
  } cases[] = {
      {'R', "", "0",
       range + " AND LQE.ESTADO  = ' ' ORDER BY  LQD.EMPLEADO,LQD.F_RETIRO,LQD.CONCEPTO"},
      {'R', "1", "0",
       range + " AND LQE.ESTADO  = '1' ORDER BY  LQD.EMPLEADO,LQD.F_RETIRO,LQD.CONCEPTO"},
      {'L', "X", "1",
       liq + " AND LQE.ESTADO  = 'X' AND  LQD.CONCEPTO  BETWEEN '0010' AND '0020' ORDER BY  "
             "LQD.EMPLEADO,LQE.F_LIQ,LQD.CONCEPTO"},
      {'C', "T", "1",
       acc + " AND  LQD.CONCEPTO  BETWEEN '0010' AND '0020' ORDER BY  "
             "LQD.EMPLEADO,LQE.FECHACTABLE,LQD.CONCEPTO"},
      {'R', "t", "0", range + " ORDER BY  LQD.EMPLEADO,LQD.F_RETIRO,LQD.CONCEPTO"},
  };
  for (const auto& c : cases) {
    documents::ReportScope s = base();
    s.date_kind = c.kind;
    s.state_code = c.state;
    s.concept_range = c.switch_;
    // The bounds are set in all cases, so a tail without BETWEEN '0010' AND '0020' is due to the
    // switch "0" alone.
    s.concept_from = "0010";
    s.concept_to = "0020";
    EXPECT_EQ(payments::sheet_statement(s), "SELECT LQD.* FROM LQD,LQE" + kLines + c.tail)
        << c.kind << c.state << c.switch_;
  }
}

TEST_F(Statements, CriteriaThenSelfServiceThenTheOrder) {
  documents::ReportScope s = base();
  s.state_code = "2";
  s.filter = "LQD.DPTO >= 'D1' AND LQD.DPTO <= 'D2'";
  // The chosen order goes in front of the fixed keys and does not replace them, so rows with the
  // same DPTO still come by employee, date and concept.
  s.order = "LQD.DPTO";
  s.self_service = "LQE.EMPLEADO <> 'E9'";
  s.concept_from = "0010";
  s.concept_to = "0010";
  const std::string range =
      " AND LQE.F_RETIRO  BETWEEN " + s.date(day(1)) + " AND " + s.date(day(30));
  EXPECT_EQ(payments::sheet_statement(s),
            "SELECT LQD.* FROM LQD,LQE" + kLines + range +
                " AND LQE.ESTADO  = '2' AND LQD.DPTO >= 'D1' AND LQD.DPTO <= 'D2' AND "
                "LQE.EMPLEADO <> 'E9' ORDER BY LQD.DPTO, LQD.EMPLEADO,LQD.F_RETIRO,LQD.CONCEPTO");
  // The totals put the state before the dates, the reverse of the sheet, and take the concept
  // bounds although the switch was not set. Here the concept is the first of the fixed sort keys.
  EXPECT_EQ(payments::totals_statement(s),
            "SELECT * FROM LQD, LQE" + kLines + " AND LQE.ESTADO  = '2'" + range +
                " AND LQD.CONCEPTO >=  '0010' AND LQD.CONCEPTO <= '0010' AND LQD.DPTO >= 'D1' AND "
                "LQD.DPTO <= 'D2' AND LQE.EMPLEADO <> 'E9' ORDER BY LQD.DPTO, "
                "LQD.CONCEPTO,LQD.EMPLEADO,LQD.F_RETIRO");
}

TEST_F(Statements, ConceptTotalsAlwaysTakeTheRangeAndNoStateForAll) {
  // The two codes are easily confused: "T" means all states and adds no clause, while the empty
  // code selects only settlements whose state is blank.
  for (const char* state : {"T", ""}) {
    documents::ReportScope s = base();
    s.date_kind = 'L';
    s.state_code = state;
    s.concept_range = "0";  // the switch belongs to the payment sheets
    s.concept_from = "0010";
    s.concept_to = "0090";
    const std::string liq = " AND LQE.F_LIQ  BETWEEN " + s.date(day(1)) + " AND " + s.date(day(30));
    EXPECT_EQ(payments::totals_statement(s),
              "SELECT * FROM LQD, LQE" + kLines +
                  (std::string(state) == "T" ? "" : " AND LQE.ESTADO  = ' '") + liq +
                  " AND LQD.CONCEPTO >=  '0010' AND LQD.CONCEPTO <= '0090' ORDER BY  "
                  "LQD.CONCEPTO,LQD.EMPLEADO,LQE.F_LIQ")
        << state;
  }
}

// Quotes and blanks in the bounds stay inside their literals.
TEST_F(Statements, BoundsWithQuotesStayLiterals) {
  documents::ReportScope s = base();
  s.state_code = "2";
  s.concept_range = "1";
  s.concept_from = "0' O";
  s.concept_to = "'";
  // A quote inside a bound is doubled: 0' O becomes '0'' O', and a single quote becomes four, two
  // of them the delimiters. Only the range is searched for, as the tests above compare the whole
  // statement.
  const std::string sheet = payments::sheet_statement(s);
  EXPECT_NE(sheet.find(" LQD.CONCEPTO  BETWEEN '0'' O' AND ''''"), std::string::npos) << sheet;
  // The totals write the bounds as two comparisons instead of BETWEEN, so their quoting is checked
  // separately.
  const std::string totals = payments::totals_statement(s);
  EXPECT_NE(totals.find("LQD.CONCEPTO >=  '0'' O' AND LQD.CONCEPTO <= ''''"), std::string::npos)
      << totals;
}

}  // namespace
}  // namespace sheettest
