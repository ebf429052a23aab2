// The authorisation of deferred settlements, from its window and along the road from the
// browse: the reminder, the scopes and the employee shown, the checks of "Particular", and
// the deferred road kept whatever the process's switch says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deferred_fixture.h"
#include "platform/proc/thread.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "support/run_logs.h"
#include "support/user_settings.h"
#include "variants/variants.h"

namespace deferredtest {
namespace {

using testsupport::has_line;
using V = std::vector<std::string>;

class Authorisation : public DeferredTest {
 protected:
  long long mlqe(int32_t n) {
    return count("SELECT COUNT(*) FROM MLQE WHERE CNSTABLA = " + std::to_string(n));
  }
};

TEST_F(Authorisation, TheReminderIsAskedFirstAndNoClosesTheWindow) {
  ui::ScriptDisplay script;
  script.window("KLLD057").answer("Recuerde que antes de Autorizar", ui::No);
  authorisation(script, cns(1));
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.messages().size(), 1u);
  const ui::MessageRequest m = script.messages()[0].request;
  EXPECT_EQ(m.text,
            "Recuerde que antes de Autorizar debe Reliquidar o Corregir Manual la liquidación, "
            "Desea continuar");
  EXPECT_EQ(m.caption, "Revise");
  EXPECT_EQ(m.icon, ui::Icon::Question);
  EXPECT_EQ(m.buttons, ui::Ok | ui::No);
  EXPECT_EQ(m.default_button, ui::No);
  EXPECT_EQ(state(cns(1)), "X");
}

// Two scopes only, each with the employees it takes; "Salir" authorises nothing.
TEST_F(Authorisation, TheScopeShowsItsEmployees) {
  std::vector<std::string> entries;
  ui::ScriptDisplay script;
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .inspect([&](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Autorizar Liquidaciónes Aplazadas");
        for (const ui::Entry& e : w["?GLO:TIPO_LIQ"].state().entries) entries.push_back(e.text);
      })
      .expect("?GLO:TIPO_LIQ", "Particular")
      .expect("?GLO:EMPLEADOV", "E000001")
      .expect("?GLO:NOMBREV", "APELLIDO NOMBRE")
      .choose("?GLO:TIPO_LIQ", "Global")
      .expect("?GLO:EMPLEADOV", "Todos")
      .expect("?GLO:NOMBREV", "los indicados en liquidacion")
      .choose("?GLO:TIPO_LIQ", "Particular")
      .expect("?GLO:EMPLEADOV", "E000001")
      .press("?CLOSE");
  authorisation(script, cns(1));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(entries, (V{"Particular", "Global"}));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(state(cns(i)), "X");
}

// The employee and the payment form are checked, both said in that order; the window stays
// for another choice, and a "Global" run then closes it.
TEST_F(Authorisation, ParticularChecksTheEmployeeAndThePaymentForm) {
  struct Case {
    bool employee_missing;
    bool form_missing;
    V said;
  };
  const Case cases[] = {
      {true, false, {"Empleado no ubicado NADIE No definido "}},
      {false, true, {"Forma de pago para empleado E000002 No definido "}},
      {true,
       true,
       {"Empleado no ubicado NADIE No definido ",
        "Forma de pago para empleado NADIE No definido "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.back());
    exec("UPDATE LQE SET EMPLEADO = 'E000002', FORMAPAGO = 'EFECTIVO' WHERE CNS = " +
         std::to_string(cns(2)));
    if (c.employee_missing)
      exec("UPDATE LQE SET EMPLEADO = 'NADIE' WHERE CNS = " + std::to_string(cns(2)));
    if (c.form_missing)
      exec("UPDATE LQE SET FORMAPAGO = 'NINGUNA' WHERE CNS = " + std::to_string(cns(2)));
    ui::ScriptDisplay script;
    auto& plan = script.window("KLLD057")
                     .answer("Recuerde que antes de Autorizar", ui::Ok)
                     .press("?BUTTON2");
    for (const std::string& text : c.said) plan.answer(text, ui::Ok);
    plan.expect("?GLO:TIPO_LIQ", "Particular").press("?CLOSE");
    authorisation(script, cns(2));
    ASSERT_TRUE(script.ok()) << script.report();
    const auto seen = script.messages();
    ASSERT_EQ(seen.size(), c.said.size() + 1);
    for (size_t i = 0; i < c.said.size(); ++i) {
      EXPECT_EQ(seen[i + 1].request.text, c.said[i]);
      EXPECT_EQ(seen[i + 1].request.caption, "!Atencion");
      EXPECT_EQ(seen[i + 1].request.icon, ui::Icon::Hand);
    }
    EXPECT_EQ(state(cns(2)), "X");
  }
  // Both missing, then "Global": the others are authorised and the window closes.
  ui::ScriptDisplay script;
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .press("?BUTTON2")
      .answer("Empleado no ubicado", ui::Ok)
      .answer("Forma de pago para empleado", ui::Ok)
      .choose("?GLO:TIPO_LIQ", "Global")
      .press("?BUTTON2");
  const V log = authorisation(script, cns(2));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "X");
  EXPECT_EQ(state(cns(3)), "2");
  EXPECT_TRUE(has_line(log, "APLAZADAS")) << testing::PrintToString(log);
}

TEST_F(Authorisation, ParticularOnASettlementNotDeferredSaysSoAndStays) {
  exec("UPDATE LQE SET ESTADO = ' ' WHERE CNS = " + std::to_string(cns(1)));
  ui::ScriptDisplay script;
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .press("?BUTTON2")
      .answer("La liquidación no está aplazada", ui::Ok)
      .press("?CLOSE");
  // The browse's buffer still says deferred: the header is read as it is stored now.
  const V log = desktop(script, [this] {
    LQE.clear();
    LQE.CNS = cns(1);
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.ESTADO = "X";
    Wnld_AutAplazado();
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(state(cns(1)), "");
  EXPECT_EQ(mlqe(cns(1)), 0);
}

// The run is handed the deferred road and this window's scope: another window that turned the
// process's switch to '0' or blank, or its scope to "Global", changes nothing.
TEST_F(Authorisation, TheRoadStaysDeferredWhateverTheProcessSwitch) {
  const char* switches[] = {"0", "", "1"};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(switches[i - 1]);
    const std::string value = switches[i - 1];
    ui::ScriptDisplay script;
    script.window("KLLD057")
        .answer("Recuerde que antes de Autorizar", ui::Ok)
        .inspect([&](ui::Window&) {
          // Another window, on another thread, after this one opened.
          GLO.APLAZA = value;
          GLO.TIPO_LIQ = "Global";
        })
        .press("?BUTTON2");
    const V log = authorisation(script, cns(i));
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(has_line(log, "Autorizacion de Liquidaciones Definivas APLAZADAS"))
        << testing::PrintToString(log);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(state(cns(j)), j <= i ? "2" : "X") << j;
    EXPECT_EQ(mlqe(cns(i)), 1);
  }
}

TEST_F(Authorisation, GlobalTakesEveryDeferredSettlementTheUserMayReach) {
  testsupport::variable("EmpXCia", "1", "Numerica");
  exec("UPDATE EMP SET CDGCIA = 'CIA2' WHERE EMPLEADO = 'E000003'");
  exec("UPDATE LQE SET ESTADO = ' ' WHERE CNS = " + std::to_string(cns(2)));
  ui::ScriptDisplay script;
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .choose("?GLO:TIPO_LIQ", "Global")
      .press("?BUTTON2");
  authorisation(script, cns(2));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "");   // pending: the normal road's
  EXPECT_EQ(state(cns(3)), "X");  // another company's
}

TEST_F(Authorisation, WithoutTheRightToAuthoriseNothingRuns) {
  exec("DELETE FROM ZDER WHERE PROCEDIMIENTO = 'KLQD015'");
  ui::ScriptDisplay script;
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .press("?BUTTON2")
      .answer("El usuario ANA no tiene derecho a ejecutar KLQD015", ui::Ok)
      .press("?CLOSE");
  authorisation(script, cns(1));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "X");
}

// The road from the browse: the settlement recomputed, then authorised here, leaves the list;
// opening another register meanwhile does not turn it to the normal road.
TEST_F(Authorisation, RecomputedThenAuthorisedFromTheBrowseItLeavesTheList) {
  exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(cns(1)));
  exec("INSERT INTO PRF (ID, DESCRIPCION) VALUES (1, 'Retencion')");
  exec("UPDATE VLD SET DLL_LIQ = 'LDFNW'");
  V before, after;
  long long computed = 0;
  ui::ScriptDisplay script;
  script.window("KLLD056")
      .inspect([&](ui::Window& w) { before = column_of(w, "?LIST", 1); })
      .press("?BUTTON10")
      .inspect([&](ui::Window& w) {
        computed = w["?LIST:2"].row_count();
        // Another register opens on another thread and turns the switch to its road.
        const int t = proc::start([] { Wnld_BrwLqe(); });
        ASSERT_TRUE(proc::join(t, std::chrono::seconds(60)));
        EXPECT_EQ(GLO.APLAZA.text(), "0");
      })
      .press("?BUTTON9")
      .inspect([&](ui::Window& w) { after = column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  script.window("KLLD026").press("?BUTTON2");
  script.answer("Fin Liquidacion", ui::Ok);
  script.window("KLLD051").press("?CLOSE");
  script.window("KLLD057").answer("Recuerde que antes de Autorizar", ui::Ok).press("?BUTTON2");
  browse(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(before, (V{"E000001", "E000002", "E000003"}));
  EXPECT_GT(computed, 0);
  EXPECT_EQ(after, (V{"E000002", "E000003"}));
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(mlqe(cns(1)), 1);
  EXPECT_EQ(state(cns(2)), "X");
}

}  // namespace
}  // namespace deferredtest
