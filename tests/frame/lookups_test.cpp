// The employee lookups against small fixtures: the AMA branch and the current disability.
#include <gtest/gtest.h>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "platform/rt/date.h"
#include "shared/tables.h"

namespace {

using frametest::FrameTest;

// Each helper clears a table's buffer, fills the fields the lookups need and inserts one row. The
// lookups then run on these rows and leave their results in the shared buffers or return a text.
class Lookups : public FrameTest {
 protected:
  static void service(const char* code, const char* type) {
    SER.clear();
    SER.SERVICIO = code;
    SER.DESCRIPCION = code;
    SER.TIPO = type;
    ASSERT_TRUE(SER.add()) << SER.driver_error();
  }
  static void affiliation(const char* employee, const char* service, const char* branch) {
    ESE.clear();
    ESE.EMPLEADO = employee;
    ESE.SERVICIO = service;
    ESE.SUCURSAL = branch;
    ASSERT_TRUE(ESE.add()) << ESE.driver_error();
  }
  // The origin decides whether a disability of this kind counts as maternity: the tests use M for
  // maternity and E for another kind.
  static void kind(const char* code, const char* origin) {
    INC.clear();
    INC.INCAPC = code;
    INC.DESCRIPCION = code;
    INC.ORIGEN = origin;
    ASSERT_TRUE(INC.add()) << INC.driver_error();
  }
  static void disability(const char* employee, const char* kind, rt::Date from, rt::Date to) {
    INE.clear();
    INE.EMPLEADO = employee;
    INE.INCAPC = kind;
    INE.F_INICIO = from;
    INE.F_FINAL = to;
    ASSERT_TRUE(INE.add()) << INE.driver_error();
  }
  // Stores the setting that widens the disability check. Tests that don't call it run without the
  // row, and there just the kinds of origin M count.
  static void valida_ine(const char* value) {
    VSV.clear();
    VSV.IDVARIABLE = "Lqe:ValidaINE";
    VSV.TP_VARIABLE = "Alfanumerica";
    VSV.DATO = value;
    VSV.DATO_DF = "M";
    ASSERT_TRUE(VSV.add()) << VSV.driver_error();
  }
  // No EMP row is inserted: the lookup takes the employee from the EMP buffer and leaves its
  // answer in ESE, with the service it used in SER.
  static std::string branch_of(const char* employee) {
    EMP.clear();
    EMP.EMPLEADO = employee;
    O_BUSCARAMASUC();
    return ESE.SUCURSAL.text();
  }
};

// The lookup settles on one service before it looks at the employee. Here that is 03, the lowest
// code of type R, so E1 gets NORTE although it also has SUR under 05, and E3, affiliated only to a
// service of type S, gets a blank.
TEST_F(Lookups, BranchComesFromTheFirstServiceOfTypeR) {
  service("01", "S");
  service("03", "R");
  service("05", "R");
  affiliation("E1", "03", "NORTE");
  affiliation("E1", "05", "SUR");
  affiliation("E2", "05", "CENTRO");  // only to the second 'R' service
  affiliation("E3", "01", "OESTE");

  EXPECT_EQ(branch_of("E1"), "NORTE");
  EXPECT_EQ(SER.SERVICIO.text(), "03");
  EXPECT_EQ(branch_of("E2"), "");  // the lower code counts, even without an affiliation
  // The previous call left E1's row in ESE, so a miss has to blank the whole buffer; otherwise a
  // caller would read NORTE as the branch of E2.
  EXPECT_EQ(ESE.EMPLEADO.text(), "");
  EXPECT_EQ(branch_of("E3"), "");
}

TEST_F(Lookups, NoServiceOfTypeRLeavesTheBranchBlank) {
  service("01", "S");
  affiliation("E1", "01", "OESTE");
  // E1 does have an affiliation to 01, so a lookup that trusted the buffer would answer OESTE.
  SER.clear();
  SER.SERVICIO = "01";  // a service left in the buffer by earlier work is not used
  EXPECT_EQ(branch_of("E1"), "");
}

// A disability is current when the day lies within its range, both ends included: E4 starts and
// ends on the day and counts, while E2 ended on March 14 and does not. E3 covers the day but has
// origin E.
TEST_F(Lookups, CurrentDisabilityByDateAndKind) {
  kind("MAT", "M");
  kind("ENF", "E");
  const rt::Date day = rt::date(3, 15, 2026);
  disability("E1", "MAT", rt::date(3, 1, 2026), day);       // ends on the day: current
  disability("E2", "MAT", rt::date(3, 1, 2026), day - 1);   // ended the day before
  disability("E3", "ENF", rt::date(3, 1, 2026), day + 10);  // not maternity
  disability("E4", "MAT", day, day);

  // The answers end in a blank that belongs to the text, so the comparison is exact. E9 has no
  // row, and the last code contains quotes: it must be matched as one plain value, or the row of
  // E1 would answer for it.
  struct Case {
    const char* employee;
    const char* answer;
  } cases[] = {{"E1", "Incapacidad de Maternidad "}, {"E2", ""}, {"E3", ""},
               {"E4", "Incapacidad de Maternidad "}, {"E9", ""}, {"E1' OR '1'='1", ""}};
  for (const Case& c : cases) EXPECT_EQ(O_VALIDEINE("G", c.employee, day), c.answer) << c.employee;
}

// The same disability that gives a blank without the setting now counts, with the general text
// instead of the maternity one. The setting is stored in lower case, so that form must be accepted
// too.
TEST_F(Lookups, EveryKindCountsWithT) {
  valida_ine("t");
  kind("ENF", "E");
  const rt::Date day = rt::date(3, 15, 2026);
  disability("E3", "ENF", rt::date(3, 1, 2026), day + 10);
  EXPECT_EQ(O_VALIDEINE("G", "E3", day), "Incapacidad Vigente ");
}

TEST_F(Lookups, ModeUWarnsAndAnswersBlank) {
  kind("MAT", "M");
  const rt::Date day = rt::date(3, 15, 2026);
  disability("E1", "MAT", day - 5, day + 5);
  script().answer("Esta en licencia", ui::Ok);
  // Starts as something other than blank, so the check below proves that the call really returned
  // a blank.
  std::string answer = "x";
  run([&] {
    LQE.clear();
    LQE.EMPLEADO = "E1";
    answer = O_VALIDEINE("u", "E1", day);
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(answer, "");
  ASSERT_EQ(script().messages().size(), 1u);
  const ui::MessageRequest m = script().messages()[0].request;
  EXPECT_EQ(m.text, "El empleado E1 Esta en licencia de Maternidad ");
  EXPECT_EQ(m.caption, " No se debe de Liquidar ");
  EXPECT_EQ(m.icon, ui::Icon::Hand);
  EXPECT_EQ(m.buttons, ui::Ok);
}

}  // namespace
