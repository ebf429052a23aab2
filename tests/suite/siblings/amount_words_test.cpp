// The amount in words of the settlement documents and receipts.
#include <gtest/gtest.h>

#include <cmath>

#include "suite/siblings/amount_words.h"

namespace {

struct Case {
  int64_t amount;
  const char* words;
};

// The table covers the irregular spellings: UN and VEINTIUN before a noun, CIEN alone but CIENTO
// before more digits, MIL without UN, and DE only when the amount ends in whole millions. The
// scale is the long one: 10^9 is MIL MILLONES and 10^12 is UN BILLON.
TEST(AmountWords, OLetrasSpellsTheWholeAmount) {
  const Case cases[] = {
      {0, "CERO PESOS M/C"},
      {1, "UN PESO M/C"},
      {16, "DIECISEIS PESOS M/C"},
      {21, "VEINTIUN PESOS M/C"},
      {31, "TREINTA Y UN PESOS M/C"},
      {100, "CIEN PESOS M/C"},
      {101, "CIENTO UN PESOS M/C"},
      {777, "SETECIENTOS SETENTA Y SIETE PESOS M/C"},
      {1000, "MIL PESOS M/C"},
      {1001, "MIL UN PESOS M/C"},
      {21000, "VEINTIUN MIL PESOS M/C"},
      {101000, "CIENTO UN MIL PESOS M/C"},
      {999999, "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS M/C"},
      {1000000, "UN MILLON DE PESOS M/C"},
      {1000001, "UN MILLON UN PESOS M/C"},
      {2500000, "DOS MILLONES QUINIENTOS MIL PESOS M/C"},
      {21000000, "VEINTIUN MILLONES DE PESOS M/C"},
      {7315641, "SIETE MILLONES TRESCIENTOS QUINCE MIL SEISCIENTOS CUARENTA Y UN PESOS M/C"},
      {1000000000, "MIL MILLONES DE PESOS M/C"},
      {1001000000, "MIL UN MILLONES DE PESOS M/C"},
      {1000000000000, "UN BILLON DE PESOS M/C"},
      {2000000000001, "DOS BILLONES UN PESOS M/C"},
      {-1, "MENOS UN PESO M/C"},
      {-100, "MENOS CIEN PESOS M/C"},
  };
  for (const Case& c : cases) EXPECT_EQ(O_LETRAS(c.amount), c.words) << c.amount;
}

// The amount is rounded to cents before it is split. So 0.999 becomes 1.00 and takes the singular,
// and -0.001 becomes zero and loses its sign, while -0.5 keeps MENOS in front of zero pesos.
TEST(AmountWords, MontoescAddsTheCentsOnlyWhenThereAreAny) {
  EXPECT_EQ(MONTOESC(1234.50, ""), "MIL DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS");
  EXPECT_EQ(MONTOESC(1000000.05, ""), "UN MILLON DE PESOS CON 05 CTVS");
  EXPECT_EQ(MONTOESC(2, ""), "DOS PESOS");
  EXPECT_EQ(MONTOESC(0.999, ""), "UN PESO");  // rounded to the cent
  EXPECT_EQ(MONTOESC(-0.5, ""), "MENOS CERO PESOS CON 50 CTVS");
  EXPECT_EQ(MONTOESC(-0.001, ""), "CERO PESOS");
  EXPECT_EQ(MONTOESC(-123456.78, ""),
            "MENOS CIENTO VEINTITRES MIL CUATROCIENTOS CINCUENTA Y SEIS PESOS CON 78 CTVS");
}

// Printed text: plain capitals and blanks, no accent or hidden hyphen that a receipt would show.
TEST(AmountWords, TheWordsArePlainCapitals) {
  // 997 shares no factor with 1000, so the roughly 3,000 samples run through every ending from 000
  // to 999 without trying each amount. The slash is allowed for M/C.
  for (int64_t n = 0; n < 3000000; n += 997) {
    for (char ch : O_LETRAS(n))
      ASSERT_TRUE((ch >= 'A' && ch <= 'Z') || ch == ' ' || ch == '/') << n << ": " << O_LETRAS(n);
  }
}

// Unlike MONTOESC, this drops the cents without rounding. Converting a double beyond int64_t's
// range, or a NaN, is undefined in C++, so such input needs handling first: huge values keep their
// sign and NaN gives 0.
TEST(AmountWords, WholeAmountTruncatesTowardZeroAndStaysInRange) {
  EXPECT_EQ(kllq::whole_amount(123.99), 123);
  EXPECT_EQ(kllq::whole_amount(-0.5), 0);
  EXPECT_EQ(kllq::whole_amount(-100.7), -100);
  EXPECT_GT(kllq::whole_amount(1e30), 0);
  EXPECT_LT(kllq::whole_amount(-1e30), 0);
  EXPECT_EQ(kllq::whole_amount(std::nan("")), 0);
  // The lowest int64_t has no positive counterpart, so spelling an amount at that end of the range
  // cannot rely on plain negation.
  EXPECT_FALSE(O_LETRAS(kllq::whole_amount(-1e30)).empty());
}

}  // namespace
