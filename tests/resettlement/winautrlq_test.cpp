// Klld:WinAutRlq over the settlement in the thread's LQE buffer: its checks and their log,
// the header as stored deciding (not the buffer), the scopes, the minimum-salary box, the
// refused write, and what it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_fixture.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/rt/date.h"
#include "platform/ui/window.h"
#include "resettlement/resettlement.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/run_logs.h"

namespace browsetest {
namespace {

using testsupport::has_line;
using V = std::vector<std::string>;

// The log keeps its lines without their trailing blanks.
constexpr const char* kFailed = " FINALIZA PROCESO CON ERROR";

// Each test sets up rows through the thread's global buffers, queues the window's steps in
// script() and then calls authorise, which plays them. Checks on the database go through stored,
// so they see what was written and not what the LQE buffer still holds.
class WinAutRlq : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    resettlement::register_procedures();
    grant("Klld:WinAutRlq");
    employee("E1", "PEREZ", "ANA");
    payment_form("EFE");
    minimum_salary(2024, 1300000);
    // The window is expected to open on Particular, so another scope is left here first; otherwise
    // a window that kept the old value would go unnoticed.
    GLO.TIPO_LIQ = "Global";
  }
  static void payment_form(const char* code) {
    FPF.clear();
    FPF.FORMAPAGO = code;
    ASSERT_TRUE(FPF.add()) << FPF.driver_error();
  }
  static void minimum_salary(int year, double value) {
    ESSO.clear();
    ESSO.ANO = year;
    ESSO.CLASE = "SALARIOS";
    ESSO.VALOR = value;
    ASSERT_TRUE(ESSO.add()) << ESSO.driver_error();
  }
  // A re-settlement of E1 paid by the form given.
  static int resettlement_of(const char* employee, const char* estado = " ",
                             const char* financiero = "", const char* forma = "EFE") {
    // header leaves LQE on the row it has just added, and the put below relies on that to change
    // the payment form of this same settlement.
    const int cns =
        header({.employee = employee, .estado = estado, .indreliq = "1", .financiero = financiero});
    LQE.FORMAPAGO = forma;
    EXPECT_TRUE(LQE.put()) << LQE.driver_error();
    return cns;
  }
  // Reads through a table object of its own, so the LQE buffer stays as the window left it. The
  // record is returned by value because the table ends with the call.
  static LQERecord stored(int cns) {
    db::Table<LQERecord> t;
    t.CNS = cns;
    EXPECT_TRUE(t.get(t.LQELLAVE0));
    return t;
  }
  // The window over the settlement read into the thread's buffer (prime may change the buffer
  // after it was read); the lines of the log it showed, and its response.
  V authorise(int cns, const std::function<void()>& prime = {}) {
    // Reset first, so that a window that does not get opened cannot pass with the response of an
    // earlier call in the same test.
    response_ = -1;
    int* response = &response_;
    // The settlement is read inside the lambda, on whichever thread runs the window, since that
    // thread's buffer is the one the window works from. If the read fails, the ASSERT leaves the
    // lambda, the window is not opened and the response stays -1.
    return testsupport::run_on_desktop(script(), [cns, prime, response] {
      LQE.clear();
      LQE.CNS = cns;
      ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
      if (prime) prime();
      *response = Klld_WinAutRlq();
    });
  }
  int response_ = -1;
};

TEST_F(WinAutRlq, ShowsTheEmployeeInGreenTheDebugVariableAndWritesTheHeader) {
  variable("Lqe:DebugAutRlq", "1", "Numerica");
  const int cns = resettlement_of("E1");
  script()
      .window("KLLD076")
      .expect("?GLO:TIPO_LIQ", "Particular")
      .expect("?GLO:EMPLEADOV", "E1")
      .expect("?GLO:NOMBREV", "PEREZ ANA")
      .expect("?LOC:DEBUG", "1")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Autorizar ReLiquidación");
        EXPECT_EQ(w["?GLO:EMPLEADOV"].state().font_colour, 0x008000);
        EXPECT_EQ(w["?GLO:NOMBREV"].state().font_colour, 0x008000);
      })
      .press("?Button2");
  const V log = authorise(cns);
  ASSERT_TRUE(script().ok()) << script().report();
  // Authorised: the log holds only its header, so it is emptied and not shown.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(stored(cns).ESTADO.text(), "1");
  EXPECT_EQ(response_, fw::RequestCompleted);
}

// Each case adds a new settlement, so the state one case leaves does not reach the next. An empty
// lines list marks the case that must be authorised; the others must keep their state and show the
// reasons listed, in that order. E9 has no EMP row and XXX no FPF row, which is how those two
// checks are made to fail.
TEST_F(WinAutRlq, ChecksInOrderAndRefusesWhatIsNotOpen) {
  const struct {
    const char* name;
    const char* employee;
    const char* estado;
    const char* financiero;
    const char* forma;
    V lines;  // in order
  } cases[] = {
      {"pending", "E1", " ", "", "EFE", {}},
      {"closed", "E1", "2", "", "EFE", {"Liquidacion cerrada empleado E1 Revise"}},
      {"deferred", "E1", "X", "", "EFE", {"Liquidacion Aplazada empleado E1"}},
      {"authorised", "E1", "1", "", "EFE", {"Ya Autorizado empleado E1 Revise"}},
      {"posted",
       "E1",
       " ",
       "CB-7",
       "EFE",
       {"Liquidacion ya contabilizada empleado E1 consecutivo CB-7 Revise"}},
      {"no form", "E1", " ", "", "XXX", {"Forma de pago para empleado E1 No definido, Revise"}},
      // The state is not looked at once another check failed.
      {"neither",
       "E9",
       "1",
       "",
       "XXX",
       {"Empleado no ubicado E9 No definido",
        "Forma de pago para empleado E9 No definido, Revise"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int cns = resettlement_of(c.employee, c.estado, c.financiero, c.forma);
    new_script();
    script().window("KLLD076").press("?Button2");
    const V log = authorise(cns);
    ASSERT_TRUE(script().ok()) << script().report();
    const LQERecord after = stored(cns);
    if (c.lines.empty()) {
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(after.ESTADO.text(), "1");
      EXPECT_EQ(response_, fw::RequestCompleted);
      continue;
    }
    // Refused: nothing changed, and the log with its reasons and the failure line is shown.
    EXPECT_EQ(after.ESTADO.text(), std::string(c.estado) == " " ? "" : c.estado);
    EXPECT_EQ(response_, fw::RequestCancelled);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("Para el Proceso KLQD015 - Autorizacion de Liquidaciones "
                           "Reliquidaciones Definivas ",
                           0),
              0u);
    EXPECT_EQ(log[1], "        El Usuario ANA De la Empresa CIA1");
    EXPECT_EQ(log[2], "        Tipo de Proceso Particular");
    // The reasons stand between the heading lines and the failure line. In the case with two
    // reasons a log of six lines gives indexes 3 and 4, with index 5, kFailed, checked on its own.
    V reasons(log.end() - static_cast<long>(c.lines.size()) - 1, log.end() - 1);
    EXPECT_EQ(reasons, c.lines);
    EXPECT_EQ(log.back(), kFailed);
  }
}

TEST_F(WinAutRlq, TheStoredHeaderDecidesNotTheBuffer) {
  const int authorised = resettlement_of("E1", "1");
  const int gone = resettlement_of("E1");
  const struct {
    const char* name;
    int cns;
    std::function<void()> prime;
    const char* line;
  } cases[] = {
      // The buffer still says pending: another window authorised it since.
      {"changed since", authorised, [] { LQE.ESTADO = " "; }, "Ya Autorizado empleado E1 Revise"},
      {"deleted since", gone,
       [gone] {
         // Deleted through a separate table, so LQE still holds the whole record and looks like a
         // valid pending settlement.
         db::Table<LQERecord> t;
         t.CNS = gone;
         ASSERT_TRUE(t.get(t.LQELLAVE0));
         ASSERT_TRUE(t.del());
       },
       "Liquidacion no ubicada "},
      {"empty buffer", authorised, [] { LQE.clear(); }, "Liquidacion no ubicada 0"},
  };
  // The primes run after the read in authorise and just before the window opens, so buffer and
  // table disagree from its first step. In the first case the blank state is not put, and in the
  // last the cleared buffer holds settlement number 0, which the log line repeats.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    new_script();
    script().window("KLLD076").press("?Button2");
    const V log = authorise(c.cns, c.prime);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_TRUE(has_line(log, c.line));
    EXPECT_EQ(log.back(), kFailed);
    EXPECT_EQ(response_, fw::RequestCancelled);
  }
  EXPECT_EQ(stored(authorised).ESTADO.text(), "1");
  EXPECT_EQ(count("LQE"), 1);
}

TEST_F(WinAutRlq, OtherScopesAuthoriseNothingAndSaySo) {
  employee("E2", "GOMEZ", "LUIS");
  const int cns = resettlement_of("E1");
  for (const char* scope : {"Global", "Clasificado"}) {
    SCOPED_TRACE(scope);
    new_script();
    script()
        .window("KLLD076")
        .choose("?GLO:TIPO_LIQ", scope)
        .expect("?GLO:EMPLEADOV", "E1")  // the employee shown stays
        .press("?Button2");
    const V log = authorise(cns);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_TRUE(has_line(log, "        Tipo de Proceso " + std::string(scope)));
    // An unsupported scope ends the log with this sentence in place of kFailed, so the two kinds
    // of refusal can be told apart by the last line.
    EXPECT_EQ(log.back(), "Solo se autoriza la liquidación Particular");
    // The pending state is set as one blank and text() gives it back without trailing blanks, so
    // it reads as an empty string.
    EXPECT_EQ(stored(cns).ESTADO.text(), "");
    EXPECT_EQ(response_, fw::RequestCancelled);
    EXPECT_EQ(GLO.TIPO_LIQ.text(), scope);
  }
}

TEST_F(WinAutRlq, AYearWithoutMinimumSalaryIsToldAndStillAuthorised) {
  const int cns = resettlement_of("E1");
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  // The year is taken from the retirement date, so moving it is enough to miss the 2024 row of
  // SetUp. The put matters, as authorise reads the settlement again from the table.
  LQE.F_RETIRO = rt::date(1, 15, 2023);  // 2023 has no minimum salary
  ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  script().window("KLLD076").press("?Button2").answer("Tabla ESSO SAL_MIN_LEGA = 0  ", ui::Ok);
  const V log = authorise(cns);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(stored(cns).ESTADO.text(), "1");
  bool boxed = false;
  for (const auto& m : script().messages())
    if (m.request.text == "Tabla ESSO SAL_MIN_LEGA = 0  ")
      boxed = m.request.caption == "Atencion" && m.request.icon == ui::Icon::Hand;
  EXPECT_TRUE(boxed);
}

TEST_F(WinAutRlq, ARefusedWriteIsLoggedAndNotTakenForAnAuthorisation) {
  const int cns = resettlement_of("E1");
  V log;
  {
    // The refusal lasts for this block. The settlement has to exist before it, since
    // resettlement_of itself updates LQE, and log is declared outside so that it can be checked
    // after the block.
    dbtest::RefuseOnUpdate refuse("LQE");
    script().window("KLLD076").press("?Button2");
    log = authorise(cns);
  }
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(has_line(log, "No se pudo grabar la autorizacion empleado E1: "));
  EXPECT_EQ(log.back(), kFailed);
  EXPECT_EQ(stored(cns).ESTADO.text(), "");
  EXPECT_EQ(response_, fw::RequestCancelled);
}

TEST_F(WinAutRlq, LeavesThePrintingsHandOverTextAloneAndSalirChangesNothing) {
  const int cns = resettlement_of("E1");
  GLO.STRING = "Particular1 45000";
  script().window("KLLD076").press("?Close");
  const V log = authorise(cns);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(stored(cns).ESTADO.text(), "");
  EXPECT_EQ(response_, fw::RequestCancelled);
  new_script();
  script().window("KLLD076").press("?Button2");
  authorise(cns);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(stored(cns).ESTADO.text(), "1");
  EXPECT_EQ(GLO.STRING.text(), "Particular1 45000");
}

}  // namespace
}  // namespace browsetest
