// The reversal run window as a user drives it, over settlements the posting posted.
#include <string>
#include <vector>

#include "browse_fixture.h"
#include "frame/frame.h"
#include "platform/rt/picture.h"
#include "platform/ui/window.h"
#include "reversal/reversal.h"
#include "reversal_fixture.h"
#include "support/run_logs.h"

namespace revtest {
namespace {

using testsupport::has_line;

class WindowTest : public ReversalTest {
 protected:
  // The window on the settlement cns, as the browse calls it.
  std::vector<std::string> open(ui::ScriptDisplay& script, int cns) {
    return desktop(script, [cns] {
      LQE.clear();
      LQE.CNS = cns;
      ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
      Wnld_WinLQEDev("");
    });
  }
};

// The scope shows its employee; the calendar picks the date; "Aceptar" reverses on it, logs
// the run with its time and shows the log; the window closes.
TEST_F(WindowTest, AcceptReversesOnTheChosenDateAndShowsTheLog) {
  const int cns = settlement(1);
  post(cns);
  ui::ScriptDisplay script;
  std::vector<std::string> scopes;
  script.window("KLLD066")
      .inspect([&](ui::Window& w) {
        for (const ui::Entry& e : w["?GLO:TIPO_LIQ"].entries()) scopes.push_back(e.text);
      })
      .expect("?GLO:EMPLEADOV", "E000001")
      .expect("?GLO:NOMBREV", "APELLIDO NOMBRE")
      .expect("?GLO:FECHA", "20.03.2026")
      .choose("?GLO:TIPO_LIQ", "Clasificado")
      .expect("?GLO:EMPLEADOV", "Todos")
      .expect("?GLO:NOMBREV", "los indicados en liquidacion")
      .choose("?GLO:TIPO_LIQ", "Particular")
      .expect("?GLO:EMPLEADOV", "E000001")
      .press("?BUTTON3")
      .expect("?GLO:FECHA", "25.03.2026")
      .press("?BUTTON2");
  script.window("O_CALENDAR").press("?DIA25");
  const std::vector<std::string> log = open(script, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(scopes, (std::vector<std::string>{"Particular", "Clasificado"}));
  EXPECT_EQ(state(cns), "");
  EXPECT_EQ(header(cns).F_SUSTITUCION.value(), rt::date(3, 25, 2026));
  EXPECT_EQ(rec.date, "25.03.2026");
  EXPECT_TRUE(has_line(log,
                       "Para el Proceso Wnld:WinLQEDev - Devolucion de Liquidaciones Definivas "
                       "20.03.2026"));
  EXPECT_TRUE(has_line(log, "        Tipo de Proceso Particular"));
  EXPECT_TRUE(has_line(log, " LOC:HORAFIN "));
  EXPECT_TRUE(script.messages().empty());
}

// From the browse of posted settlements through the window to the browse of reversed ones.
TEST_F(WindowTest, TheReversedSettlementMovesFromThePostedBrowseToTheReversedOne) {
  for (const char* p : {"Wnld:BrwLqeDEV", "Wnld:SlcLqeDEV"}) grant(p);
  post(settlement(1));
  post(settlement(2));
  ui::ScriptDisplay script;
  std::vector<std::string> before, after, reversed;
  script.window("KLLD065")
      .inspect([&](ui::Window& w) { before = browsetest::column_of(w, "?LIST", 1); })
      .pick("?LIST", 2)
      .press("?BUTTON8")
      .inspect([&](ui::Window& w) { after = browsetest::column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  script.window("KLLD066").press("?BUTTON2");
  desktop(script, [] { Wnld_BrwLqeDEV(); });
  script.window("KLLD068")
      .inspect([&](ui::Window& w) { reversed = browsetest::column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  desktop(script, [] { Wnld_SlcLqeDEV(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(before, (std::vector<std::string>{"E000001", "E000002"}));
  EXPECT_EQ(after, std::vector<std::string>{"E000001"});
  EXPECT_EQ(reversed, std::vector<std::string>{"E000002"});
}

// "Clasificado" is refused with its box and the window closes; the settlement stays posted.
TEST_F(WindowTest, AClassifiedReversalIsRefusedWithItsBox) {
  const int cns = settlement(1);
  post(cns);
  ui::ScriptDisplay script;
  script.window("KLLD066").choose("?GLO:TIPO_LIQ", "Clasificado").press("?BUTTON2");
  script.answer("No es posible hacer una devolución Clasificada", ui::Ok);
  const std::vector<std::string> log = open(script, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].request.caption, "Atencion");
  EXPECT_EQ(state(cns), "2");
  EXPECT_TRUE(has_line(log, " LOC:HORAFIN "));
}

// On the desktop a refusal shows its box and writes its line; a paid settlement only its box.
TEST_F(WindowTest, RefusalsShowTheirBoxes) {
  const int cns = settlement(1);
  post(cns);
  exec("UPDATE EMP SET ESTADO = ' '");
  ui::ScriptDisplay script;
  script.window("KLLD066").press("?BUTTON2");
  script.answer(" EMPLEADO E000001 ACTIVO", ui::Ok);
  std::vector<std::string> log = open(script, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.messages().at(0).request.caption, "REVISE");
  EXPECT_TRUE(has_line(log, "Empleado E000001 ACTIVO REVISE"));

  exec("UPDATE EMP SET ESTADO = 'R'");
  exec("UPDATE FCT SET ACUM_PAG = 10");
  ui::ScriptDisplay paid;
  paid.window("KLLD066").press("?BUTTON2");
  paid.answer("Ya se realizo un pago de la liquidación del empleado E000001", ui::Ok);
  log = open(paid, cns);
  ASSERT_TRUE(paid.ok()) << paid.report();
  EXPECT_EQ(paid.messages().at(0).request.caption, "Atencion");
  EXPECT_FALSE(has_line(log, "Ya se realizo un pago"));
  EXPECT_TRUE(has_line(log, " liquidación ya pagada no es posible devolver"));
  EXPECT_EQ(state(cns), "2");
}

// "Salir" reverses nothing; without the right the window does not open.
TEST_F(WindowTest, SalirOrNoRightReversesNothing) {
  const int cns = settlement(1);
  post(cns);
  ui::ScriptDisplay script;
  script.window("KLLD066").press("?CLOSE");
  open(script, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  exec("DELETE FROM ZDER WHERE PROCEDIMIENTO = 'Wnld:WinLQEDev'");
  ui::ScriptDisplay none;
  open(none, cns);
  EXPECT_TRUE(none.windows().empty());
  EXPECT_EQ(state(cns), "2");
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
}  // namespace revtest
