// The accumulation policy of the closing.
#include <gtest/gtest.h>

#include "settlement/settlement_fixture.h"

namespace {

using settest::Settlement;
using testsupport::count;

class Daca : public Settlement {};

TEST_F(Daca, AccumulatesTheLinesInThePeriodAndClosesTheBuffer) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 2125000);
  line(cns, "0201", 120000);       // a deduction: accumulated as a positive amount
  line(cns, "0103", 9, " ", "2");  // paid in kind: not accumulated
  line(cns, "7777", 3);            // no such concept: not accumulated
  const int other = header();
  line(other, "0101", 1);
  load(cns);
  for (int run = 0; run < 2; ++run) {  // a second closing replaces the rows
    std::string why;
    ASSERT_TRUE(DACA(&why)) << why;
    EXPECT_EQ(LQE.ESTADO.text(), "2");
    load(cns);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE PROCESO = 'DACA' AND ANO = '2026' AND MES = "
                  "'09' AND PERIODO = '02' AND EMPLEADO = 'E1' AND TIPO_NOM = '01'"),
            2);
  EXPECT_NEAR(db::scalar_number("SELECT VALOR FROM ACU WHERE CONCEPTO = '0201'"), 120000, 1e-6);
  EXPECT_EQ(db::scalar("SELECT TIPO_CPT FROM ACU WHERE CONCEPTO = '0201'").value_or(""), "2");
  EXPECT_EQ(db::scalar("SELECT NROCONTRATO FROM ACU WHERE CONCEPTO = '0101'").value_or(""), "K-1");
  EXPECT_TRUE(LQE.ESTADO.empty());  // the stored header is the caller's to write
}

TEST_F(Daca, ASettlementWithoutLinesIsNotClosed) {
  if (IsSkipped()) return;
  header();
  std::string why;
  EXPECT_FALSE(DACA(&why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(LQE.ESTADO.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU"), 0);
}

}  // namespace
