// Klld:WinRptLQE through the script display: what every opening shows, the date rules of the
// entries and calendars, the checks of the range, the state code each state gives and the
// launcher each button opens.
#include <gtest/gtest.h>

#include "payments/payments.h"
#include "relation_fixture.h"
#include "shared/module_globals.h"

namespace paytest {
namespace {

// Steps are queued on script() before open() runs the window. The ASSERT inside open() leaves only
// that helper, so after a failed script the test body still goes on to its own checks.
class WinRptLQE : public RelationTest {
 protected:
  void open() {
    run([] { Klld_WinRptLQE(); });
    ASSERT_TRUE(script().ok()) << script().report();
  }
};

TEST_F(WinRptLQE, EveryOpeningStartsFromTheDefaultsAndKeepsTheDates) {
  // All three start at values other than the defaults, so what the window shows can only come from
  // the opening itself. The dates are the part that must survive.
  GLO.ESTADOLQE = "Todas";
  GLO.TPCLASIF = "E";
  GLO.FCH = "C";
  GLO.F_D = rt::date(6, 1, 2024);
  GLO.F_H = rt::date(6, 30, 2024);
  script()
      .window("Informe de Conceptos")
      .expect("?GLO:ESTADOLQE", "Autorizadas")
      .expect("?GLO:TPCLASIF", "Detalle")
      .expect("?GLO:FCH", "Retiro")
      .expect("?GLO:F_D", "01.06.2024")
      .expect("?GLO:F_H", "30.06.2024")
      .choose("?GLO:ESTADOLQE", "Aplazadas")
      .choose("?GLO:FCH", "Contable")
      .press("?CLOSE");
  // The first opening ended on Aplazadas and Contable; Autorizadas here shows that choices are not
  // carried into the next one.
  script().window("Informe de Conceptos").expect("?GLO:ESTADOLQE", "Autorizadas").press("?CLOSE");
  run([] { Klld_WinRptLQE(); });
  open();
  EXPECT_EQ(GLO.F_D.get(), rt::date(6, 1, 2024));
  // Contable was chosen in the first opening, so R can only come from the second one setting the
  // default again.
  EXPECT_EQ(GLO.FCH.text(), "R");
}

TEST_F(WinRptLQE, TheRangeIsCheckedInvertedFirst) {
  // No date is 0, which sorts before any real date. A start without an end therefore counts as
  // inverted (June 1 > 0), while an end without a start passes that check and fails as a missing
  // field. Equal dates are a valid one-day range.
  const struct {
    rt::Date from, to;
    const char* message;  // null: the launcher opens
  } cases[] = {
      {0, 0, "debe indicar Campos de La ventana"},
      {rt::date(6, 1, 2024), 0, "Fechas Invertidas"},
      {0, rt::date(6, 1, 2024), "debe indicar Campos de La ventana"},
      {rt::date(6, 2, 2024), rt::date(6, 1, 2024), "Fechas Invertidas"},
      {rt::date(6, 1, 2024), rt::date(6, 1, 2024), nullptr},
  };
  for (const auto& c : cases) {
    new_script();
    GLO.F_D = c.from;
    GLO.F_H = c.to;
    script().window("Informe de Conceptos").press("?BUTTON1").press("?CLOSE");
    if (c.message) script().answer(c.message, ui::Ok);
    open();
    const auto calls = relation_calls();
    EXPECT_EQ(calls.size(), c.message ? 0u : 1u) << c.from << " " << c.to;
    if (c.message) {
      ASSERT_EQ(script().messages().size(), 1u);
      EXPECT_EQ(script().messages()[0].request.caption, "Revise");
    }
    // gtest calls SetUp once per test, so the loop calls it again itself for the next case.
    SetUp();
  }
}

TEST_F(WinRptLQE, EachStateGivesItsCodeAndEachButtonItsLauncher) {
  GLO.F_D = rt::date(6, 1, 2024);
  GLO.F_H = rt::date(6, 30, 2024);
  const struct {
    const char* state;
    const char* code;
    const char* button;
    const char* launcher;
  } cases[] = {
      {"Normal", "", "?BUTTON1", "Klld:WinTotCptLqe"},
      {"Autorizadas Nomina", "1", "?BUTTON2", "Klld:WinCptLqe"},
      {"Autorizadas", "2", "?BUTTON1", "Klld:WinTotCptLqe"},
      {"Aplazadas", "X", "?BUTTON2", "Klld:WinCptLqe"},
      {"Todas", "T", "?BUTTON1", "Klld:WinTotCptLqe"},
  };
  // Held by reference so that the loop adds its steps to the one queued window: a single opening
  // goes through all five states, each choice replacing the one before.
  auto& plan = script().window("Informe de Conceptos");
  for (const auto& c : cases) {
    plan.choose("?GLO:ESTADOLQE", c.state);
    plan.choose("?GLO:TPCLASIF", "Empleado");
    plan.press(c.button);
  }
  plan.press("?CLOSE");
  open();
  const auto calls = relation_calls();
  // Fatal, because the loop below uses the index of a call to pick its case.
  ASSERT_EQ(calls.size(), std::size(cases));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, cases[i].launcher);
    EXPECT_EQ(calls[i].codestado, cases[i].code) << cases[i].state;
    EXPECT_EQ(calls[i].tpclasif, "E");
    // FCH is never chosen here, so each launcher gets the default that the opening set.
    EXPECT_EQ(calls[i].fch, "R");
  }
}

TEST_F(WinRptLQE, ALaterStartRaisesTheEndAndTheEndNeverMovesTheStart) {
  GLO.F_D = rt::date(6, 1, 2024);
  GLO.F_H = rt::date(6, 30, 2024);
  script()
      .window("Informe de Conceptos")
      .type("?GLO:F_D", "15.07.2024")
      .expect("?GLO:F_H", "15.07.2024")
      .type("?GLO:F_H", "01.07.2024")  // typed before the start: allowed, refused on a button
      .expect("?GLO:F_D", "15.07.2024")
      .press("?BUTTON3")
      .press("?BUTTON5")
      .press("?BUTTON4")
      .press("?CLOSE");
  // Answers BUTTON3, pressed while the start is 15.07 and the end 01.07.
  script().answer("Fechas Invertidas", ui::Ok);
  // The end's calendar: the 10th of July stays before the start; the start's calendar: the
  // 20th, after the end, which follows it.
  script().window("O_CALENDAR").press("?DIA10");
  // Calendars are met in the order of the presses: BUTTON5 moves the end from 01.07 to 10.07, then
  // BUTTON4 moves the start from 15.07 to 20.07, which pulls the end along to 20.07.
  script().window("O_CALENDAR").press("?DIA20");
  open();
  EXPECT_EQ(GLO.F_D.get(), rt::date(7, 20, 2024));
  EXPECT_EQ(GLO.F_H.get(), rt::date(7, 20, 2024));
  EXPECT_TRUE(relation_calls().empty());
}

TEST_F(WinRptLQE, PaymentRelationsOpenTheRelationWindowWithTheState) {
  GLO.F_D = rt::date(6, 1, 2024);
  GLO.F_H = rt::date(6, 30, 2024);
  script()
      .window("Informe de Conceptos")
      .choose("?GLO:ESTADOLQE", "Todas")
      .press("?BUTTON3")
      .press("?CLOSE");
  // BUTTON3 opens this window for real, so the test looks at the state it shows and not at a
  // recorded launcher call.
  script().window("Relaciones de Pago").expect("?GLO:ESTADOLQE", "Todas").press("?CLOSE");
  open();
  EXPECT_EQ(GLO.CODESTADO.text(), "T");
}

}  // namespace
}  // namespace paytest
