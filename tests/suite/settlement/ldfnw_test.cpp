// The computation library over a settlement's rows.
#include <gtest/gtest.h>

#include "suite/settlement/settlement_fixture.h"

namespace {

using settest::Settlement;

class Ldfnw : public Settlement {};

// Recomputing must be repeatable: lines flagged as computed are replaced, while a line flagged
// \"1\" as typed by hand stays as it is.
TEST_F(Ldfnw, ParticularWritesEachPolicysLineAndReplacesOnlyComputedOnes) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 999, " ");    // an earlier computation
  line(cns, "0201", 50000, "1");  // typed by hand
  // The second pass finds the first pass's own lines. Had they been added to instead of replaced,
  // the row count below would be 9, not 4 computed lines plus the manual one.
  for (int run = 0; run < 2; ++run) {
    // A Particular run works on the header held in the LQE buffer, so the header is loaded again
    // before each pass.
    load(cns);
    const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), tab_c());
    ASSERT_TRUE(out.ok()) << out.failures.front();
    EXPECT_EQ(out.settlements, 1);
    EXPECT_EQ(out.lines, 4);  // motive 01 calls for no indemnity
  }
  EXPECT_NEAR(value(cns, "0101"), 2125000, 1e-6);
  EXPECT_NEAR(value(cns, "0102"), 180625, 1e-6);
  EXPECT_NEAR(value(cns, "0103"), 625000, 1e-6);
  EXPECT_NEAR(value(cns, "0104"), 2312500, 1e-6);  // 5 x 15 days enjoyed
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0105'"), 0);
  EXPECT_NEAR(value(cns, "0201"), 50000, 1e-6);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), 5);
  // A computed line carries the header's tie and columns.
  LQD.clear();
  // The buffer is cleared first so that the checks below can pass only on values read from the
  // stored row.
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD WHERE CONCEPTO = '0102'") && LQD.next());
  EXPECT_EQ(LQD.EMPLEADO.text(), "E1");
  EXPECT_EQ(LQD.F_RETIRO.value(), rt::date(9, 15, 2026));
  EXPECT_EQ(LQD.CCOSTO.text(), "CC01");
  EXPECT_EQ(LQD.DPTO.text(), "ADM");
  EXPECT_EQ(LQD.TIPO_NOM.text(), "01");
  EXPECT_EQ(LQD.CONVENIO.text(), "CONV1");
  EXPECT_TRUE(LQD.MANUAL_.empty());
  // SAL_PRO is the base of this line's own formula, here the severance of 2,125,000, while SALMES
  // keeps the monthly salary.
  EXPECT_NEAR(LQD.SAL_PRO, 2125000, 1e-6);
  EXPECT_NEAR(LQD.DIAS_PORC, 0.085, 1e-9);
  EXPECT_NEAR(LQD.SALMES, 3000000, 1e-6);
}

// The third argument of make_group narrows the run to one concept. The 0101 and 0103 rows are
// flagged as computed, yet they must survive because the run does not cover them.
TEST_F(Ldfnw, AnIndemnityFollowsTheMotiveAndOneConceptAloneIsRecomputed) {
  if (IsSkipped()) return;
  const int cns = header(" ", " ", "05");
  line(cns, "0101", 1, " ");
  line(cns, "0103", 7, " ");
  load(cns);
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0", "0105"), tab_c());
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.lines, 1);
  EXPECT_NEAR(value(cns, "0105"), 14083333.33, 1e-6);  // in cents
  EXPECT_NEAR(value(cns, "0101"), 1, 1e-9);            // other concepts untouched
  EXPECT_NEAR(value(cns, "0103"), 7, 1e-9);
}

// A Global run goes through stored headers and so has to use the same LQE buffer the caller is
// working in; it must put the caller's row back, unsaved edits included.
TEST_F(Ldfnw, GlobalComputesThePendingHeadersOfTheRunsKindAndKeepsTheBuffer) {
  if (IsSkipped()) return;
  const int pending = header(" ");
  const int deferred = header("X");
  const int manual = header(" ", "2");
  const int taxi = header(" ", "9");
  const int closed = header("2");
  // Created last, this header is the one left in LQE. It is pending too, so the run computes it
  // along with the first: 2 settlements.
  const int in_buffer = header(" ");
  LQE.OBSERVACION = "en pantalla";  // not stored: the buffer must come back as it was
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Global", "0"), tab_c());
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.settlements, 2);
  EXPECT_EQ(LQE.CNS.value(), in_buffer);
  EXPECT_EQ(LQE.OBSERVACION.text(), "en pantalla");
  for (int cns : {pending, in_buffer}) EXPECT_NEAR(value(cns, "0101"), 2125000, 1e-6) << cns;
  for (int cns : {deferred, manual, taxi, closed})
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(cns)), 0) << cns;
  // Kind \"1\" picks up just the deferred header; the two computed above are not counted again.
  EXPECT_EQ(LDFNW(kldfn::make_group("Global", "1"), tab_c()).settlements, 1);
  EXPECT_NEAR(value(deferred, "0103"), 625000, 1e-6);
}

// The new line carries the full new value and, beside it, the sum of the earlier settlement's
// lines for the concept: 2,000,000 + 25,000 = 2,025,000. The difference of 100,000 is not what
// VALOR holds.
TEST_F(Ldfnw, AnAutomaticResettlementCarriesTheRevisedValues) {
  if (IsSkipped()) return;
  const int first = header("2");
  line(first, "0101", 2000000);
  line(first, "0101", 25000);
  header(" ", "1");
  // This number ties the new header to the one it revises; the run finds the earlier lines through
  // it.
  LQE.CNS_RELIQ = first;
  ASSERT_TRUE(LQE.put());
  ASSERT_TRUE(LDFNW(kldfn::make_group("Particular", "0", "0101"), tab_c()).ok());
  LQD.clear();
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD WHERE CNS_LQE = " + std::to_string(LQE.CNS.value())) &&
              LQD.next());
  EXPECT_EQ(LQD.INDRELIQ.text(), "1");
  EXPECT_EQ(LQD.CNS_RELIQ.value(), first);
  EXPECT_NEAR(LQD.VALOR, 2125000, 1e-6);
  EXPECT_NEAR(LQD.VALOR_RELIQ, 2025000, 1e-6);
}

// Removing old computed lines and writing new ones must succeed or fail together: after the
// failure the earlier 0101 line still has its value of 5, and the settlement is not counted.
TEST_F(Ldfnw, AFailedHeaderWritesNothingAndSaysWhy) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 5, " ");
  LQE.EMPLEADO = "E1\xff";  // bytes that are not UTF-8: no statement can use them
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), tab_c());
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.settlements, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), 1);
  EXPECT_NEAR(value(cns, "0101"), 5, 1e-9);
}

}  // namespace
