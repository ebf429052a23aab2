// The payment-sheet launchers through the script display: the checks of "Informe" in their
// order, the calendars of the dates, the concept entries (a code no concept has opens the
// selection; "Desde" raises "Hasta"), the classification left without completing, and which sheet
// each button runs with which concept switch, whichever launcher opened last.
#include <gtest/gtest.h>

#include "cptliqdef_fixture.h"
#include "payments/payments.h"
#include "platform/framework/request.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/globals.h"

namespace sheettest {
namespace {

class Launchers : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
    GLO.F_D = 0;
    GLO.F_H = 0;
    GLO.DESDE_CPT = "";
    GLO.HASTA_CPT = "";
    GLO.CODESTADO = "2";
  }
  // The output dialog of the report the button ran: which report, with which switch; then
  // cancelled, so nothing prints.
  void expect_report(std::string& procedure, std::string& range) {
    script()
        .window("O_GETDEV")
        .inspect([&](ui::Window&) {
          procedure = ZEF.PROCESO.text();
          range = GLO.RANGO_CPT.text();
        })
        .press("?Cancel");
  }
};

TEST_F(Launchers, ChecksOfInformeInTheirOrder) {
  const struct {
    rt::Date from, to;
    const char *desde, *hasta, *message;
  } cases[] = {
      {0, 0, "", "", "debe indicar Campos de La ventana"},  // first opening
      {day(10), 0, "0010", "0020", "Fechas Invertidas"},
      {day(10), day(5), "0020", "0010", "Fechas Invertidas"},
      {day(1), day(30), "0020", "0010", "Conceptos Invertido"},
      {day(1), day(30), "0010", "", "Conceptos Invertido"},
      {day(1), day(30), "", "0010", "debe indicar Campos de La ventana"},
  };
  for (const auto& c : cases) {
    GLO.F_D = c.from;
    GLO.F_H = c.to;
    GLO.DESDE_CPT = c.desde;
    GLO.HASTA_CPT = c.hasta;
    script()
        .window("WINCPTLQE")
        .expect("?ESTADO", "Estado : Autorizadas")
        .press("?INFORME")
        .answer(c.message, ui::Ok)
        .press("?CLOSE");
    run(wnld_WinCptLqe);
    ASSERT_TRUE(script().ok()) << c.message << "\n" << script().report();
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].request.caption, "Revise");
    EXPECT_EQ(GLO.RANGO_CPT.text(), "1");
    EXPECT_EQ(GLO.FCH.text(), "R");
    EXPECT_EQ(GLO.TPCLASIF.text(), "D");
    new_script();
  }
}

TEST_F(Launchers, ConceptEntries) {
  // "Desde" typed above "Hasta" raises it; a code no concept has opens the selection, and
  // leaving it keeps the typed text and the focus.
  GLO.HASTA_CPT = "0010";
  std::string focus;
  script()
      .window("WINCPTLQE")
      .type("?GLO:DESDE_CPT", "0020")
      .expect("?GLO:HASTA_CPT", "0020")
      .type("?GLO:DESDE_CPT", "0777")
      .inspect([&](ui::Window& w) { focus = w.focus(); })
      .expect("?GLO:DESDE_CPT", "0777")
      .expect("?GLO:HASTA_CPT", "0020")
      .press("?CLOSE");
  script().window("BRWCPTOS").press("?Close");
  run(wnld_WinCptLqe);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(focus, "?GLO:DESDE_CPT");
  EXPECT_EQ(GLO.DESDE_CPT.text(), "0777");
}

// A start date chosen after the end date raises the end date; the end date's calendar never
// moves the start date.
TEST_F(Launchers, CalendarsOfTheDates) {
  GLO.F_D = day(1);
  GLO.F_H = day(10);
  script().window("WINCPTLQE").press("?BUTTON:F_D").press("?BUTTON:F_H").press("?CLOSE");
  script().window("O_CALENDAR").press("?DIA20");
  script().window("O_CALENDAR").press("?DIA5");
  run(wnld_WinCptLqe);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.F_D.get(), day(20));
  EXPECT_EQ(GLO.F_H.get(), day(5));
}

TEST_F(Launchers, ClassificationLeftWithoutCompletingRunsNothing) {
  GLO.F_D = day(1);
  GLO.F_H = day(30);
  GLO.DESDE_CPT = "0010";
  GLO.HASTA_CPT = "0020";
  script()
      .window("WINCPTLQE")
      .press("?INFORME")
      .answer("Proceso No Continuado", ui::Ok)
      .press("?CLOSE");
  script().window("KLLD003").press("?Cancel");
  script()
      .window("KLLDWINCPTLQE")
      .press("?DETALLADO")
      .answer("Proceso No Continuado", ui::Ok)
      .press("?CLOSE");
  script().window("KLLD003").press("?Cancel");
  run(wnld_WinCptLqe);
  run(Klld_WinCptLqe);
  ASSERT_TRUE(script().ok()) << script().report();
  for (const auto& w : script().windows()) EXPECT_NE(w.id, "O_GETDEV");
  EXPECT_EQ(GLO.QCL.records(), 0);
}

// Each button runs its sheet with its own concept switch, whichever launcher opened last.
TEST_F(Launchers, EachRunsItsSheetWithItsOwnConceptSwitch) {
  GLO.F_D = day(1);
  GLO.F_H = day(30);
  GLO.DESDE_CPT = "0010";
  GLO.HASTA_CPT = "0020";
  std::string sheet[3], range[3];
  script().answer("No Indico Clasificacion", ui::Ok, 0);
  script().window("KLLDWINCPTLQE").press("?RESUMIDO").press("?DETALLADO").press("?CLOSE");
  for (int i = 0; i < 2; ++i) {
    script().window("KLLD003").press("?Button3");
    expect_report(sheet[i], range[i]);
  }
  run(Klld_WinCptLqe);
  // Opened after the other launcher closed: its own switch again.
  script().window("WINCPTLQE").press("?INFORME").press("?CLOSE");
  script().window("KLLD003").press("?Button3");
  expect_report(sheet[2], range[2]);
  run(wnld_WinCptLqe);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(sheet[0], "KLLD:CptLiqRes");
  EXPECT_EQ(range[0], "0");
  EXPECT_EQ(sheet[1], "KLLD:CptLiqDef");
  EXPECT_EQ(range[1], "0");
  EXPECT_EQ(sheet[2], "KLLD:CptLiqDef");
  EXPECT_EQ(range[2], "1");
}

}  // namespace
}  // namespace sheettest
