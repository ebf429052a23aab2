// Rules about the settlement records themselves: the line's value and its tie to the
// header, the stored forms of blank values, period codes and SQL literals.
#include <gtest/gtest.h>

#include "platform/rt/date.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/period.h"

namespace {

// The net is taken before the sign. With INDRELIQ "1", 150 - 100 gives 50, and concept type "2"
// then turns it into -50. Under any other mark in the table VALOR_RELIQ has no effect.
TEST(LineValue, SignAndResettlementNet) {
  struct Case {
    const char* indreliq;
    double valor, valor_reliq;
    const char* tipo;
    double expected;
  };
  const Case cases[] = {
      {" ", 150, 100, "1", 150},   // earning, ordinary line: the stored value
      {" ", 150, 100, "2", -150},  // deduction
      {" ", 150, 100, "", -150},   // concept missing: counts as a deduction
      {"1", 150, 100, "1", 50},    // automatic re-settlement: the difference
      {"1", 150, 100, "2", -50},  {"2", 150, 100, "1", 150},  // only '1' nets
  };
  for (const Case& c : cases) {
    LQDRecord lqd;
    lqd.INDRELIQ = c.indreliq;
    lqd.VALOR = c.valor;
    lqd.VALOR_RELIQ = c.valor_reliq;
    EXPECT_DOUBLE_EQ(shared::signed_value(lqd, c.tipo), c.expected) << c.indreliq << " " << c.tipo;
  }
  // Hours net in the same way under mark "1": 8 - 3 = 5. No concept type is passed, so the result
  // carries no sign from one.
  LQDRecord lqd;
  lqd.INDRELIQ = "1";
  lqd.HORAS = 8;
  lqd.HORAS_RELIQ = 3;
  EXPECT_DOUBLE_EQ(shared::net_hours(lqd), 5);
}

TEST(LineValue, InKindLinesAreTold) {
  LQDRecord lqd;
  EXPECT_FALSE(shared::is_in_kind(lqd));
  lqd.ESTADO = shared::kLineInKind;
  EXPECT_TRUE(shared::is_in_kind(lqd));
}

TEST(LineTie, AllThreeColumnsDecide) {
  LQERecord lqe;
  lqe.CNS = 12;
  lqe.EMPLEADO = "1001";
  lqe.F_RETIRO = rt::date(3, 31, 2026);
  LQDRecord lqd;
  // Fills the columns that belongs_to compares. Each step below then alters a single one, so one
  // mismatch has to be enough to part the line from its header.
  shared::tie_to_header(lqd, lqe);
  EXPECT_TRUE(shared::belongs_to(lqd, lqe));
  lqd.F_RETIRO = rt::date(3, 30, 2026);  // same employee and number, another date
  EXPECT_FALSE(shared::belongs_to(lqd, lqe));
  // Tying again restores the date, so the next mismatch comes from CNS_LQE alone, 13 against 12.
  shared::tie_to_header(lqd, lqe);
  lqd.CNS_LQE = 13;
  EXPECT_FALSE(shared::belongs_to(lqd, lqe));
}

// Each header carries CNS_RELIQ 40, so INDRELIQ alone decides. Under "1" the line takes the mark
// and the 40; under the others, "2" included, it keeps a blank mark and 0.
TEST(LineTie, ResettlementTieOnlyUnderAnAutomaticResettlement) {
  for (const char* ind : {"1", "2", " ", "9"}) {
    LQERecord lqe;
    lqe.INDRELIQ = ind;
    lqe.CNS_RELIQ = 40;
    LQDRecord lqd;
    shared::tie_to_resettlement(lqd, lqe);
    const bool automatic = std::string(ind) == "1";
    EXPECT_EQ(lqd.INDRELIQ.text(), automatic ? "1" : "") << ind;
    EXPECT_EQ(lqd.CNS_RELIQ.value(), automatic ? 40 : 0) << ind;
  }
}

// str() is compared because the single space itself matters: the SQL filters look for ' '. A field
// that already holds a value is left as it is.
TEST(StoredBlanks, StateAndLoanNumberBecomeOneSpace) {
  LQERecord lqe;
  shared::store_blank_state(lqe);
  EXPECT_EQ(lqe.ESTADO.str(), " ");
  lqe.ESTADO = "X";
  shared::store_blank_state(lqe);
  EXPECT_EQ(lqe.ESTADO.str(), "X");

  LQDRecord lqd;
  shared::store_loan_number(lqd);
  EXPECT_EQ(lqd.N_PRESTAMO.str(), " ");
  lqd.N_PRESTAMO = "P-77";
  shared::store_loan_number(lqd);
  EXPECT_EQ(lqd.N_PRESTAMO.str(), "P-77");
}

TEST(HeaderFlags, AuthorisedAndResettlement) {
  LQERecord lqe;
  EXPECT_FALSE(shared::is_authorised(lqe));
  lqe.CNSFINANCIERO = "   ";
  EXPECT_FALSE(shared::is_authorised(lqe));
  lqe.CNSFINANCIERO = shared::kSinMovimientoBancario;
  EXPECT_TRUE(shared::is_authorised(lqe));
  // Both "1" and "2" make a header a re-settlement, which is wider than the netting of values and
  // the re-settlement tie, where only "1" counts.
  for (auto [ind, resettlement] : {std::pair{"1", true}, {"2", true}, {"9", false}, {" ", false}}) {
    lqe.INDRELIQ = ind;
    EXPECT_EQ(shared::is_resettlement(lqe), resettlement) << ind;
  }
}

// Numbers are padded to two digits, 3 to 03 and 2 to 02, so both overloads give the same eight
// characters. Splitting cuts them back as four, two and two.
TEST(PeriodCode, MakeAndSplit) {
  EXPECT_EQ(shared::period_code(2024, 3, 2), "20240302");
  EXPECT_EQ(shared::period_code("2024", "03", "02"), "20240302");
  const shared::PeriodParts p = shared::split_period("20240302");
  EXPECT_EQ(p.ano, "2024");
  EXPECT_EQ(p.mes, "03");
  EXPECT_EQ(p.periodo, "02");
  const shared::PeriodParts blank = shared::split_period("");
  EXPECT_EQ(blank.ano + blank.mes + blank.periodo, "");
}

TEST(SqlText, LinesOfAHeader) {
  LQERecord lqe;
  lqe.CNS = 5;
  // The quote must be doubled inside the literal, or it would end the text early. The picture @D12
  // writes the date as year, month and day without separators.
  lqe.EMPLEADO = "D'A";
  lqe.F_RETIRO = rt::date(3, 2, 2024);
  EXPECT_EQ(shared::lines_of_header_sql(lqe, "@D12"),
            " SELECT * FROM LQD WHERE  LQD.EMPLEADO = 'D''A' AND  LQD.CNS_LQE  = 5 AND "
            " LQD.F_RETIRO = '20240302'");
  lqe.F_RETIRO = 0;  // a header without a date: its lines have none either
  // In SQL an equality with NULL is never true, so the date condition has to change its form and
  // not just its value.
  EXPECT_EQ(shared::lines_of_header_sql(lqe, "@D12"),
            " SELECT * FROM LQD WHERE  LQD.EMPLEADO = 'D''A' AND  LQD.CNS_LQE  = 5 AND "
            " LQD.F_RETIRO IS NULL");
}

}  // namespace
