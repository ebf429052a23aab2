// The payment order of a settlement.
#include <gtest/gtest.h>

#include "suite/globals.h"
#include "settlement/settlement_fixture.h"
#include "suite/siblings/sql_literal.h"

namespace {

using settest::Settlement;
using testsupport::count;

class PaymentOrder : public Settlement {
 protected:
  void SetUp() override {
    Settlement::SetUp();
    // The order's COMPANIA is expected to carry this company.
    suite::glo().CIAUSR = "CIA1";
  }
};

TEST_F(PaymentOrder, MakesTheOrderForTheNetAndLeavesItsNumberInTheHeader) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 2125000);
  line(cns, "0201", 125000);
  line(cns, "0103", 9, " ", "2");  // paid in kind: not in the net
  load(cns);
  // Bank and account go into the buffer without a put(), so the order must take the account from
  // there.
  LQE.BANCO = "01";
  LQE.CTA_BCO_G = "001-458790-22";
  std::string why;
  ASSERT_TRUE(O_GENCHQT("LQE", cns, &why)) << why;
  EXPECT_EQ(LQE.DESTINOFINANCIERO.text(), "CHQT");
  EXPECT_EQ(LQE.CNSFINANCIERO.text(), "1");
  CHQT.clear();
  CHQT.CNSCHQT = "1";
  ASSERT_TRUE(CHQT.get(CHQT.CHQTLLAVE));
  EXPECT_EQ(CHQT.TABLA.text(), "LQE");
  EXPECT_EQ(CHQT.CNSTABLA.value(), cns);
  EXPECT_EQ(CHQT.EMPLEADO.text(), "E1");
  EXPECT_EQ(CHQT.COMPANIA.text(), "CIA1");
  EXPECT_EQ(CHQT.CTA_BCO.text(), "001-458790-22");
  // Earnings less deductions: 2,125,000 - 125,000 = 2,000,000; counting the line in state 2 would
  // give 2,000,009.
  EXPECT_NEAR(CHQT.VALOR, 2000000, 1e-6);
  EXPECT_TRUE(CHQT.ESTADO.empty());  // not paid yet
  // header() clears the buffer, so the number read below can only come from the second call. This
  // settlement has no lines and still gets an order.
  const int second = header();
  ASSERT_TRUE(O_GENCHQT("LQE", second));
  EXPECT_EQ(LQE.CNSFINANCIERO.text(), "2");
  // The reversal removes the first order by its number.
  ASSERT_EQ(db::execute(" DELETE CHQT  WHERE  CHQT.CNSCHQT = " + FNSQLFMT("1")).code, db::kOk);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CHQT"), 1);
}

TEST_F(PaymentOrder, AnotherSettlementsNumberMakesNoOrder) {
  if (IsSkipped()) return;
  const int cns = header();
  std::string why;
  // The buffer holds cns, so cns + 1 does not match it: the call must give a reason and leave
  // header and CHQT as they were.
  EXPECT_FALSE(O_GENCHQT("LQE", cns + 1, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(LQE.DESTINOFINANCIERO.empty());
  EXPECT_TRUE(LQE.CNSFINANCIERO.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM CHQT"), 0);
}

}  // namespace
