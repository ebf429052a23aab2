// The deferred settlements browse: which headers and lines it lists, their totals, the
// refusals on an authorised settlement, what each button opens, the availability of
// "Autorizar" and "Liquida", and the deferred road set again before every action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deferred_fixture.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/rt/picture.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/user_settings.h"

namespace deferredtest {
namespace {

using V = std::vector<std::string>;

class Browse : public DeferredTest {
 protected:
  // A header of the employee, a copy of the i-th settlement's with the state and date given.
  int32_t header(int i, const char* estado, rt::Date retired = 0) {
    LQE.clear();
    LQE.CNS = cns(i);
    EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.CNS = 0;
    LQE.ESTADO = estado;
    if (retired) LQE.F_RETIRO = retired;
    EXPECT_TRUE(LQE.add()) << LQE.driver_error();
    return LQE.CNS.value();
  }
  static void line(int32_t n, const char* concepto, double valor, const char* estado = " ") {
    db::Table<LQERecord> h;
    h.CNS = n;
    ASSERT_TRUE(h.get(h.LQELLAVE0));
    LQD.clear();
    LQD.CNS_LQE = n;
    LQD.EMPLEADO = h.EMPLEADO.text();
    LQD.F_RETIRO = h.F_RETIRO;
    LQD.CONCEPTO = concepto;
    LQD.VALOR = valor;
    LQD.MANUAL_ = " ";
    LQD.ESTADO = estado;
    ASSERT_TRUE(LQD.add()) << LQD.driver_error();
  }
  // The signed total of the header's lines not paid in kind, as the window shows amounts.
  static std::string total_of(int32_t n) {
    const double t = db::scalar_number(
        "SELECT COALESCE(SUM(CASE WHEN CPT.TIPO = '1' THEN LQD.VALOR ELSE -LQD.VALOR END), "
        "0) FROM LQD, CPT WHERE LQD.CONCEPTO = CPT.CONCEPTO AND LQD.ESTADO <> '2' AND "
        "LQD.CNS_LQE = " +
        std::to_string(n));
    const std::string s = rt::format(t, "@n-16.2");
    return s.substr(s.find_first_not_of(' '));
  }
  static std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  }
};

TEST_F(Browse, ListsTheDeferredHeadersAndTheLinesTiedToTheCurrentOne) {
  db::Table<LQERecord> first;
  first.CNS = cns(1);
  ASSERT_TRUE(first.get(first.LQELLAVE0));
  const rt::Date retired = first.F_RETIRO;
  const int32_t same_day = header(1, "X");  // another settlement of the employee that day
  line(same_day, "0001", 77);
  const int32_t resettled = header(1, "X", retired + 40);
  exec("UPDATE LQE SET INDRELIQ = '1' WHERE CNS = " + std::to_string(resettled));
  header(2, " ", retired + 40);
  header(2, "1", retired + 50);
  header(3, "2", retired + 40);
  header(3, "D", retired + 50);
  line(cns(1), "0001", 70, "2");  // paid in kind: red and out of the total
  exec("UPDATE LQE SET VLR_CES_PAR = 1234 WHERE CNS = " + std::to_string(cns(1)));
  exec("UPDATE LQE SET CNSFINANCIERO = 'F-9' WHERE CNS = " + std::to_string(cns(3)));

  std::vector<V> cols;
  V totals, lines_first, lines_second;
  int32_t current = 0;
  std::vector<ui::Colour> colours;
  ui::ScriptDisplay script;
  script.window("KLLD056")
      .inspect([&](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Liquidación Definitiva con Pagos Aplazados  ");
        for (int c : {1, 2, 7, 20}) cols.push_back(column_of(w, "?LIST", c));
        current = LQE.CNS.value();
        lines_first = column_of(w, "?LIST:2", 6);
        for (const char* c : {"?LOC:VALOR_LIQ", "?LOC:VALOR_LIQ:2", "?LQE:VLR_CES_PAR"})
          totals.push_back(trimmed(w[c].shown()));
        const ui::Control& l = w["?LIST:2"];
        for (int r = 1; r <= l.row_count(); ++r) colours.push_back(l.row(r).cells[0].colours.bg);
      })
      .pick("?LIST", 2)
      .inspect([&](ui::Window& w) { lines_second = column_of(w, "?LIST:2", 6); })
      .press("?CLOSE");
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();

  EXPECT_EQ(cols[0], (V{"E000001", "E000001", "E000001", "E000002", "E000003"}));
  EXPECT_EQ(cols[1], V(5, "APELLIDO NOMBRE"));
  EXPECT_EQ(cols[2], V(5, "X"));
  EXPECT_EQ(cols[3], (V{"", "", "", "", "F-9"}));
  // The first row is the employee's first settlement: its own four lines and the one in kind,
  // not the other settlement's of the same day.
  EXPECT_EQ(current, cns(1));
  EXPECT_EQ(lines_first.size(), 5u);
  EXPECT_EQ(std::count(colours.begin(), colours.end(), 255), 1);
  EXPECT_EQ(totals, (V{total_of(cns(1)), total_of(cns(1)), "1,234.00"}));
  EXPECT_EQ(lines_second, V{"77.00"});
}

TEST_F(Browse, TheCompanyAndTheSelfServiceConditionNarrowTheList) {
  testsupport::variable("EmpXCia", "1", "Numerica");
  exec("UPDATE EMP SET CDGCIA = 'CIA2' WHERE EMPLEADO = 'E000003'");
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "LQE";
  ZSSV.CONDICION = "LQE.EMPLEADO <> 'E000002'";
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  V shown;
  ui::ScriptDisplay script;
  script.window("KLLD056")
      .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(shown, V{"E000001"});
}

TEST_F(Browse, DoesNotOpenWithoutItsParameterRowsAndSaysTheFirstMissing) {
  exec("DELETE FROM VLD");
  exec("DELETE FROM PCE");
  GLO.APLAZA = "0";
  ui::ScriptDisplay script;
  script.answer("Revise parametros DE LIQUIDACION - No Existen", ui::Ok);
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].request.caption, "");
  EXPECT_EQ(GLO.APLAZA.text(), "1");  // set before the checks, and kept
}

// Each guarded button on an authorised settlement says why and opens nothing; on one not
// authorised it opens its window or calls its action, on the deferred road. "Detalles de
// Liquidación" and "Imprime" act on both.
TEST_F(Browse, RefusalsOnAnAuthorisedSettlementAndWhatEachButtonOpens) {
  // How the window it opens is left: closed, "Salir", or the reminder answered No; an action
  // called by name opens none.
  enum class Leave { Action, Close, Salir, Reminder };
  struct Case {
    const char* button;
    const char* refusal;  // null: no test
    const char* opens;    // the window it opens, or the action it calls
    Leave leave;
  };
  const Case cases[] = {
      {"?CHANGE", "No es posible Modificar la liquidación porque ya esta Autorizada", "KLLD055",
       Leave::Close},
      {"?DELETE", "No es posible Modificar la liquidación porque ya esta Autorizada", "KLLD055",
       Leave::Close},
      {"?BUTTON9", "No es posible procesar porque ya esta Autorizada", "KLLD057", Leave::Reminder},
      {"?BUTTON11", "No es posible borrar la liquidación porque ya esta Autorizada", "WINBORRALQD",
       Leave::Salir},
      {"?BUTTON10", "No es posible liquidar porque ya esta Autorizada", "KLLD026", Leave::Salir},
      {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada",
       "FRMLQD", Leave::Close},
      {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada",
       "FRMLQD", Leave::Close},
      {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada",
       "FRMLQD", Leave::Close},
      {"?INSERT", nullptr, "KLLD055", Leave::Close},
      {"?BUTTON12", nullptr, "KPS035A", Leave::Action},
      {"?BUTTON13", nullptr, "ps034", Leave::Action},
  };
  const std::string number = std::to_string(cns(1));
  for (const bool authorised : {true, false}) {
    exec(std::string("UPDATE LQE SET CNSFINANCIERO = '") + (authorised ? "F-1" : "") +
         "' WHERE CNS = " + number);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + (authorised ? " authorised" : " open"));
      const size_t calls_before = calls().size();
      const long long lines_before = count("SELECT COUNT(*) FROM LQD");
      const bool refused = authorised && c.refusal;
      ui::ScriptDisplay script;
      auto& plan = script.window("KLLD056").pick("?LIST", 1).press(c.button);
      if (refused) plan.answer(c.refusal, ui::Ok);
      plan.press("?CLOSE");
      if (!refused) switch (c.leave) {
          case Leave::Close:
            script.window(c.opens).close();
            break;
          case Leave::Salir:
            script.window(c.opens).press("?CLOSE");
            break;
          case Leave::Reminder:
            script.window(c.opens).answer("Recuerde que antes de Autorizar", ui::No);
            break;
          case Leave::Action:
            break;
        }
      browse(script);
      ASSERT_TRUE(script.ok()) << script.report();
      bool opened = false;
      for (const auto& seen : script.windows()) opened = opened || seen.id == c.opens;
      const std::vector<Call> now = calls();
      if (refused) {
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].request.caption, "Advertencia");
        EXPECT_EQ(script.messages()[0].request.icon, ui::Icon::Exclamation);
        EXPECT_EQ(script.windows().size(), 1u);
        EXPECT_EQ(now.size(), calls_before);
      } else if (c.leave != Leave::Action) {
        EXPECT_TRUE(opened);
      } else {
        ASSERT_EQ(now.size(), calls_before + 1);
        EXPECT_EQ(now.back().name, c.opens);
        EXPECT_EQ(now.back().cns, cns(1));
        EXPECT_EQ(now.back().aplaza, "1");
        EXPECT_EQ(now.back().codestado, "");
      }
      EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), lines_before);
      EXPECT_EQ(state(cns(1)), "X");
    }
  }
}

// Without a header under the cursor there is nothing to authorise or compute; "Borrar
// Liquidación" still opens, and its "Global" works on the pending settlements.
TEST_F(Browse, AnEmptyListDisablesAutorizarAndLiquida) {
  exec("UPDATE LQE SET ESTADO = ' '");
  const long long computed = count("SELECT COUNT(*) FROM LQD WHERE MANUAL_ = ' '");
  ASSERT_GT(computed, 0);
  std::vector<bool> disabled;
  ui::ScriptDisplay script;
  script.window("KLLD056")
      .inspect([&](ui::Window& w) {
        EXPECT_EQ(w["?LIST"].row_count(), 0);
        for (const char* c : {"?BUTTON9", "?BUTTON10", "?BUTTON11"})
          disabled.push_back(w[c].disabled());
      })
      .press("?BUTTON11")
      .press("?CLOSE");
  script.window("WINBORRALQD").choose("?GLO:TIPO_LIQ", "Global").press("?BUTTON2");
  script.answer("Se borrarán las líneas calculadas de 3 liquidaciones pendientes", ui::Yes);
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(disabled, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE MANUAL_ = ' '"), 0);
}

TEST_F(Browse, AutorizarAndLiquidaFollowTheCurrentHeaderAndTheControlSecurity) {
  std::vector<bool> disabled;
  const auto look = [&](ui::Window& w) {
    for (const char* c : {"?BUTTON9", "?BUTTON10"}) disabled.push_back(w[c].disabled());
  };
  ui::ScriptDisplay script;
  script.window("KLLD056").inspect(look).press("?CLOSE");
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(disabled, (std::vector<bool>{false, false}));

  // "Liquida" disabled by the control security of the user's group stays so.
  ZEF.GRUPO = "NOMINA";
  ZSPR.clear();
  ZSPR.APLICACION = "KLLD";
  ZSPR.PROCEDIMIENTO = "Wnld:BrwLqePagApl";
  ZSPR.SEGURIDAD = "1";
  ASSERT_TRUE(ZSPR.add()) << ZSPR.driver_error();
  ZSCC.clear();
  ZSCC.APLICACION = "KLLD";
  ZSCC.PROCEDIMIENTO = "Wnld:BrwLqePagApl";
  ZSCC.CONTROL = "?BUTTON10";
  ZSCC.GRUPO = "NOMINA";
  ZSCC.RESPUESTA = "1D";
  ASSERT_TRUE(ZSCC.add()) << ZSCC.driver_error();
  disabled.clear();
  ui::ScriptDisplay secured;
  secured.window("KLLD056").inspect(look).press("?CLOSE");
  browse(secured);
  ASSERT_TRUE(secured.ok()) << secured.report();
  EXPECT_EQ(disabled, (std::vector<bool>{false, true}));
}

// Another register opened in the process after this one turns the switches to its road; the
// next action here starts from the deferred road again.
TEST_F(Browse, EachActionStartsFromTheDeferredRoadAgain) {
  std::string after_other;
  ui::ScriptDisplay script;
  script.window("KLLD056")
      .inspect([&](ui::Window&) {
        const int t = proc::start([] { Wnld_BrwLqe(); });
        ASSERT_TRUE(proc::join(t, std::chrono::seconds(60)));
        after_other = GLO.APLAZA.text();
        GLO.CODESTADO = "1";
      })
      .press("?BUTTON13")
      .press("?CLOSE");
  script.window("KLLD051").press("?CLOSE");
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(after_other, "0");
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].aplaza, "1");
  EXPECT_EQ(calls()[0].codestado, "");
}

}  // namespace
}  // namespace deferredtest
