// KLIQ600 as a user drives it: the defaults of every opening, the calendar rule, a cancelled
// classification, and the criteria handed to the report chosen, which runs on the window's
// thread and leaves the window open with the criteria kept.
#include <gtest/gtest.h>

#include <mutex>

#include "browse_fixture.h"
#include "classification/catalogues.h"
#include "documents/documents.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/rt/text.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"

namespace browsetest {
namespace {

// What a report saw of the globals when the window called it.
struct ReportCall {
  std::string name, fch, filtrado, orden;
  rt::Date from = 0, to = 0;
  int thread = 0;
};
std::mutex mu;
std::vector<ReportCall> report_calls;

class Kliq600Test : public BrowseTest {
 protected:
  void SetUp() override {
    documents::register_settlement_reports();
    for (const char* name : {"liq630r", "liq640"}) {
      proc::unregister_procedure(name);
      proc::register_procedure(name, [name](const std::string&) {
        std::lock_guard lock(mu);
        report_calls.push_back({name, GLO.FCH.text(), GLO.FILTRADO.text(), GLO.ORDEN.text(),
                                GLO.F_D.get(), GLO.F_H.get(), proc::thread_number()});
      });
    }
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    {
      std::lock_guard lock(mu);
      report_calls.clear();
    }
    for (const char* p : {"KLIQ600", "KLLD:WinCla", "KLLD:FrmQCL"}) grant(p);
    GLO.QCL.free();
    GLO.FILTRADO.clear();
    GLO.ORDEN.clear();
    rt::fix_today(rt::date(3, 31, 2025));
  }
  void TearDown() override {
    rt::fix_today(0);
    BrowseTest::TearDown();
  }
  static std::vector<ReportCall> calls() {
    std::lock_guard lock(mu);
    return report_calls;
  }
  // The line criteria with "Depto" and "Empleado" chosen, as the classification window
  // leaves them: the unchosen first, then by priority.
  static void choose_criteria(const char* employee_from, const char* employee_to) {
    classification::prepare_queue(classification::Catalogue::ReportLines);
    for (int i = 1; GLO.QCL.get(i); ++i) {
      suite::QclEntry& e = GLO.QCL.buf;
      if (rt::clip(e.CLASIFICA) == "Depto") {
        e.CNS = e.CNS1 = 2;
        e.DESDE = "D1";
        e.HASTA = "D2";
      } else if (rt::clip(e.CLASIFICA) == "Empleado") {
        e.CNS = e.CNS1 = 1;
        e.DESDE = employee_from;
        e.HASTA = employee_to;
      }
      GLO.QCL.put();
    }
    GLO.QCL.sort(suite::qcl_llave());
  }
};

// Whatever the globals held, each opening starts on the retirement date, today - 30 to
// today, and line data.
TEST_F(Kliq600Test, OpensOnTheLastThirtyDaysOfRetirementsWithLineData) {
  GLO.FCH = "C";
  GLO.TPCLASIF = "E";
  GLO.F_D = rt::date(1, 1, 2020);
  script()
      .window("KLIQ600")
      .expect("?GLO:FCH", "Retiro")
      .expect("?GLO:F_D", "01.03.2025")
      .expect("?GLO:F_H", "31.03.2025")
      .expect("?GLO:TPCLASIF", "Detalle")
      .choose("?GLO:FCH", "Contable")
      .press("?Close");
  run([] { KLIQ600(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.FCH.text(), "C");
  EXPECT_EQ(script().windows().front().caption, "Informes de Liquidaciones");
}

// The start calendar pulls a range that it inverted forward; a typed start date and the end
// calendar leave the end date as it is.
TEST_F(Kliq600Test, OnlyTheStartCalendarMovesTheEndDate) {
  script()
      .window("KLIQ600")
      .type("?GLO:F_H", "10.03.2025")
      .press("?Button1")
      .expect("?GLO:F_D", "20.03.2025")
      .expect("?GLO:F_H", "20.03.2025")
      .type("?GLO:F_D", "25.03.2025")
      .press("?Button2")
      .expect("?GLO:F_D", "25.03.2025")
      .expect("?GLO:F_H", "05.03.2025")
      .press("?Button1")
      .expect("?GLO:F_H", "05.03.2025")  // the start picked is earlier: nothing moves
      .press("?Close");
  script().window("O_CALENDAR").press("?DIA20");
  script().window("O_CALENDAR").press("?DIA5");
  script().window("O_CALENDAR").press("?DIA2");
  run([] { KLIQ600(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.F_D.get(), rt::date(3, 2, 2025));
  EXPECT_EQ(GLO.F_H.get(), rt::date(3, 5, 2025));
}

TEST_F(Kliq600Test, ACancelledClassificationRunsNothingAndForgetsTheCriteria) {
  choose_criteria("E1", "E2");
  GLO.FILTRADO = "antes";
  script().window("KLIQ600").press("?Button3").press("?Close");
  script().window("KLLD003").press("?Cancel");
  script().answer("Proceso No Continuado", ui::Ok);
  run([] { KLIQ600(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(GLO.QCL.records(), 0);
  EXPECT_EQ(GLO.FILTRADO.text(), "antes");
  const auto m = script().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].request.caption, "Atencion");
  EXPECT_EQ(m[0].request.icon, ui::Icon::Hand);
}

// "Empleado" first in priority gives no ordering and no leading comma; its bound with a quote
// stays a literal; the window stays open and the next report finds the criteria kept.
TEST_F(Kliq600Test, TheChosenCriteriaReachEachListAndStay) {
  choose_criteria("O'Neil", "O'Neil");
  size_t kept = 0;
  script()
      .window("KLIQ600")
      .choose("?GLO:FCH", "Liquidacion")
      .type("?GLO:F_D", "31.03.2025")
      .type("?GLO:F_H", "01.03.2025")  // inverted: it reaches the report as it is
      .press("?Button3")
      .press("?Button4")
      .press("?Close");
  script().window("KLLD003").press("?Button3");
  script()
      .window("KLLD003")
      .inspect([&](ui::Window&) { kept = GLO.QCL.records(); })
      .press("?Button3");
  run([] { KLIQ600(); });
  ASSERT_TRUE(script().ok()) << script().report();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].name, "liq630r");
  EXPECT_EQ(c[1].name, "liq640");
  for (const ReportCall& r : c) {
    EXPECT_EQ(r.fch, "L");
    EXPECT_EQ(r.from, rt::date(3, 31, 2025));
    EXPECT_EQ(r.to, rt::date(3, 1, 2025));
    EXPECT_EQ(r.orden, "LQD.DPTO");
    EXPECT_EQ(r.filtrado,
              "LQD.EMPLEADO >= 'O''Neil' AND LQD.EMPLEADO <= 'O''Neil' And LQD.DPTO >= 'D1' AND "
              "LQD.DPTO <= 'D2'");
  }
  EXPECT_EQ(kept, 18u);
  EXPECT_EQ(c[0].thread, script().windows().front().thread);  // on the window's thread
}

// The settlement documents are called by name; until they are installed the registry's
// answer is said and the window goes on.
TEST_F(Kliq600Test, ADocumentNotInstalledIsSaidAndTheWindowGoesOn) {
  for (const char* name : {"wnld:Lqd645r", "wnld:Lqd650r"}) proc::unregister_procedure(name);
  script().window("KLIQ600").press("?Button5").press("?Button6").press("?Close");
  script().window("KLLD003").press("?Button3");
  script().window("KLLD003").press("?Button3");
  script().answer("No Indico Clasificacion", ui::Ok, 2);
  script().answer("El procedimiento wnld:Lqd645r no está disponible en esta instalación", ui::Ok);
  script().answer("El procedimiento wnld:Lqd650r no está disponible en esta instalación", ui::Ok);
  run([] { KLIQ600(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace browsetest
