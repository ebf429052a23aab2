// The computation driver: its checks, its scopes, the hand-over to the computation library,
// the net check, the run log, web mode and one run at a time.
#include <string>
#include <vector>

#include "classification/catalogues.h"
#include "computation_fixture.h"
#include "platform/db/scalar.h"
#include "shared/run_log.h"

namespace {

using comptest::ComputationTest;
using comptest::has_line;
using comptest::Line;

class DriverTest : public ComputationTest {
 protected:
  void SetUp() override {
    ComputationTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", rt::date(1, 1, 2023));
    cns_ = header({.employee = "E1"});
    line(cns_, "0100", 777, " ");  // a computed line of an earlier run
  }
  // The computed severance value of E1.
  double severance() {
    for (const Line& l : lines(cns_))
      if (l.concepto == "0100" && l.manual.empty()) return l.valor;
    return -1;
  }
  int32_t cns_ = 0;
};

struct CheckCase {
  const char* name;
  const char* statement;  // makes the check fail
  const char* log;        // the line that says why
};

// Each check that ends the run in web mode: its log line, the run refused, no line changed.
TEST_F(DriverTest, ChecksThatEndTheRun) {
  const CheckCase cases[] = {
      {"VSY", "DELETE FROM VSY", "Revise parametros generales VSY - No Existen Error Fatal"},
      {"VLD", "DELETE FROM VLD", "Revise parametros DE LIQUIDACION - No Existen Error Fatal"},
      {"PCE", "DELETE FROM PCE", "Revise parametros DE CESANTIAS - No Existen Error Fatal"},
      {"PRF", "DELETE FROM PRF", "No hay Parámetros de Retención en la Fuente definidos"},
      {"CPT", "UPDATE CPT SET POL_DEF = ' '",
       "No existen politicas definitivas definidas Revise Conceptos"},
      {"ESSO", "DELETE FROM ESSO", "Tabla ESSO SAL_MIN_LEGA = 0  Atencion YEAR(LQE:F_RETIRO) 2024"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(db::execute(c.statement).code, db::kOk);
    const auto w = web(request("Particular", "0", cns_));
    parameters();
    ASSERT_EQ(db::execute("UPDATE CPT SET POL_DEF = 'LDF01' WHERE CONCEPTO = '0100'").code,
              db::kOk);
    ASSERT_EQ(db::execute("UPDATE CPT SET POL_DEF = 'DSC' WHERE CONCEPTO = '0200'").code, db::kOk);
    EXPECT_EQ(w.code, frame::kWebRefused);
    EXPECT_TRUE(has_line(w.log, c.log)) << testing::PrintToString(w.log);
    EXPECT_EQ(lines(cns_), (std::vector<Line>{{"0100", 777, 0, 0, ""}}));
  }
  const auto w = web(request("Particular", "0", 999));
  EXPECT_EQ(w.code, frame::kWebRefused);
  EXPECT_TRUE(has_line(w.log, "Empleado NO ENCONTRADO REVISE in:cnsLQE 999"));
}

// What the library could not do reaches the run: a computed line it keeps is named in the
// log, and a settlement left without lines is a log line and a refused run.
TEST_F(DriverTest, TheLibrarysKeptLinesAndEmptySettlementsAreTold) {
  line(cns_, "0200", 40, " ");  // computed by another program: its policy has no formula
  auto w = web(request("Particular", "0", cns_));
  EXPECT_EQ(w.code, frame::kWebOk) << testing::PrintToString(w.log);
  EXPECT_TRUE(has_line(w.log, "Liquidacion " + std::to_string(cns_) +
                                  " del empleado E1: el concepto 0200 (politica DSC) no tiene "
                                  "formula en la liquidacion; se conserva su linea"))
      << testing::PrintToString(w.log);
  EXPECT_NE(severance(), 777);

  employee("E2", rt::date(1, 1, 2023), 0);
  const int32_t unpaid = header({.employee = "E2"});
  line(unpaid, "0100", 5, " ");
  w = web(request("Particular", "0", unpaid));
  EXPECT_EQ(w.code, frame::kWebRefused);
  EXPECT_TRUE(has_line(w.log, "Liquidacion " + std::to_string(unpaid) +
                                  " del empleado E2: no tiene salario mensual"))
      << testing::PrintToString(w.log);
  EXPECT_EQ(lines(unpaid), (std::vector<Line>{{"0100", 5, 0, 0, ""}}));
}

// A settlement authorised, posted or closed is never computed again: the run is refused with
// the line that says so, and its lines stay, on the web and on the desktop.
TEST_F(DriverTest, AClosedSettlementIsNotComputedAgain) {
  struct Case {
    const char* name;
    const char* estado;
    const char* cnsfinanciero;
  };
  for (const Case& c : {Case{"pagada con la nomina", "1", " "}, Case{"cerrada", "2", " "},
                        Case{"devuelta", "D", " "}, Case{"autorizada", " ", "CHQT-7"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(
        db::execute(std::string("UPDATE LQE SET ESTADO = '") + c.estado + "', CNSFINANCIERO = '" +
                    c.cnsfinanciero + "' WHERE CNS = " + std::to_string(cns_))
            .code,
        db::kOk);
    const auto w = web(request("Particular", "0", cns_));
    EXPECT_EQ(w.code, frame::kWebRefused);
    EXPECT_TRUE(has_line(w.log, "La liquidacion " + std::to_string(cns_) +
                                    " del empleado E1 esta autorizada, contabilizada o cerrada"))
        << testing::PrintToString(w.log);
    EXPECT_EQ(severance(), 777);
  }
  ui::ScriptDisplay script;
  run::Result r;
  const auto log = compute(script, cns_, "Particular", &r);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(r.outcome, run::Outcome::Refused);
  EXPECT_TRUE(has_line(log, "(documento de pago CHQT-7): no se vuelve a liquidar"))
      << testing::PrintToString(log);
  EXPECT_EQ(severance(), 777);
}

// A request the parser refuses changes nothing and says which field is wrong.
TEST_F(DriverTest, MalformedWebRequestsAreRefused) {
  for (const std::string& r : {request("Mensual", "0", cns_), request("Particular", "7", cns_)}) {
    const auto w = web(r);
    EXPECT_EQ(w.code, frame::kWebRefused) << r;
    ASSERT_EQ(w.log.size(), 1u) << r;
    EXPECT_NE(w.log[0].find("Solicitud de OLQDEF rechazada"), std::string::npos) << w.log[0];
  }
  EXPECT_EQ(severance(), 777);
}

// The web run: its header lines after what the log held, every notice a log line, the
// library's lines replacing the computed ones.
TEST_F(DriverTest, WebParticularComputesThroughTheLibrary) {
  ASSERT_EQ(db::execute("UPDATE VLD SET DLL_LIQ = ' '").code, db::kOk);
  const auto w = web(request("Particular", "0", cns_));
  EXPECT_EQ(w.code, frame::kWebOk) << testing::PrintToString(w.log);
  EXPECT_TRUE(has_line(w.log, "Revise Parametros de lIquidacion Definitva Se liquida con LDFNW"));
  EXPECT_TRUE(has_line(w.log, "   Para la Politica LDFNW- Liquidacion definitiva "));
  EXPECT_TRUE(has_line(w.log, "         El Usuario ANA De la Empresa CIA1"));
  EXPECT_TRUE(
      has_line(w.log, "Tipo de Liquidacion Particular ZEF:PROCESO_WEB Kweb.exe glo:N_CPT 2"));
  EXPECT_TRUE(has_line(w.log, "Loc:Ind_deSERSION 0 VSY:CPTO_PARM 9999 Lqe:RetiroDesertar"));
  EXPECT_TRUE(has_line(w.log, "     VERSION 5.1 EJECUTADA DESDE APP - KLDFN"));
  EXPECT_TRUE(has_line(w.log, "Antes de LLamar .\\KLDFN.DLL con LDFNW_grupo Particular  0"));
  EXPECT_GT(severance(), 0);
  EXPECT_NE(severance(), 777);
}

// A desktop run with nothing to warn about still shows its log, ending with what it did; a
// negative net is a box and a log line, the lines stay; a net of exactly 0 is no warning.
TEST_F(DriverTest, NetCheckOnTheDesktop) {
  const auto only_the_outcome = [](const std::vector<std::string>& log) {
    return !log.empty() && log.back().rfind(" Liquidaciones calculadas 1 Lineas ", 0) == 0 &&
           log.back().ends_with(" Errores 0") && !has_line(log, "Revise lIquidacion Definitva");
  };
  {
    ui::ScriptDisplay script;
    run::Result r;
    const auto log = compute(script, cns_, "Particular", &r);
    EXPECT_TRUE(only_the_outcome(log)) << testing::PrintToString(log);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(r.ok());
  }
  const double ces = severance();
  ASSERT_GT(ces, 0);
  line(cns_, "0200", ces);  // a deduction typed by hand: net 0
  {
    ui::ScriptDisplay script;
    const auto log = compute(script, cns_, "Particular");
    EXPECT_TRUE(only_the_outcome(log)) << testing::PrintToString(log);
    ASSERT_TRUE(script.ok()) << script.report();
  }
  ASSERT_EQ(db::execute("UPDATE LQD SET VALOR = VALOR + 10 WHERE CONCEPTO = '0200'").code, db::kOk);
  ui::ScriptDisplay script;
  script.answer("Para el empleado E1 Revise lIquidacion Definitva", ui::Ok);
  const auto log = compute(script, cns_, "Particular");
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.messages().at(0).request.caption, " Valor del Neto es negativa ");
  EXPECT_TRUE(has_line(log,
                       "Para el empleado E1 Revise lIquidacion Definitva Valor del Neto es "
                       "negativa -10 Devengados "));
  EXPECT_EQ(severance(), ces);
}

// The withholding question on the desktop: No ends the run, Ok goes on.
TEST_F(DriverTest, DesktopWithholdingQuestion) {
  ASSERT_EQ(db::execute("DELETE FROM PRF").code, db::kOk);
  for (int button : {ui::No, ui::Ok}) {
    ui::ScriptDisplay script;
    script.answer("No hay Parámetros de Retención en la Fuente definidos - Continua?", button);
    run::Result r;
    compute(script, cns_, "Particular", &r);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(r.outcome, button == ui::No ? run::Outcome::Refused : run::Outcome::Completed);
    EXPECT_EQ(severance() == 777, button == ui::No);
  }
}

// Without the right to the driver it refuses at its entry, on the desktop and in web mode.
TEST_F(DriverTest, TheCallersRightIsChecked) {
  ASSERT_EQ(db::execute("DELETE FROM ZDER WHERE PROCEDIMIENTO = 'OLQDEF'").code, db::kOk);
  const auto w = web(request("Particular", "0", cns_));
  EXPECT_EQ(w.code, frame::kWebRefused);
  EXPECT_EQ(w.log, (std::vector<std::string>{"El usuario ANA no tiene derecho a ejecutar OLQDEF"}));
  ui::ScriptDisplay script;
  script.answer("El usuario ANA no tiene derecho a ejecutar OLQDEF", ui::Ok);
  compute(script, cns_, "Particular");
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(severance(), 777);
}

// A "Clasificado" run the user cancels computes nothing and keeps its scope; a second
// computation started on another thread while it runs is refused.
TEST_F(DriverTest, ClassifiedCancelledAndASecondRunRefused) {
  run::Result nested;
  ui::ScriptDisplay script;
  script.window("WINCLALQE")
      .inspect([&](ui::Window&) {
        const int t = proc::start([&] { nested = OLQDEF("", "", 0); });
        EXPECT_TRUE(proc::join(t, std::chrono::seconds(30)));
      })
      .press("?Cancel");
  script.answer("No se puede iniciar OLQDEF", ui::Ok);
  script.answer("Proceso No Continuado", ui::Ok);
  script.answer("No hay empleados para esa Clasificacion", ui::Ok);
  run::Result r;
  compute(script, cns_, "Clasificado", &r);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(nested.outcome, run::Outcome::Refused);
  EXPECT_EQ(r.outcome, run::Outcome::Refused);
  EXPECT_EQ(GLO.TIPO_LIQ.text(), "Clasificado");
  EXPECT_EQ(severance(), 777);
}

// Web "Clasificado": only the selected settlements, each announced in the log.
TEST_F(DriverTest, WebClassifiedComputesTheSelection) {
  employee("E2", rt::date(1, 1, 2023));
  const int32_t other = header({.employee = "E2"});
  ASSERT_EQ(
      db::execute("UPDATE LQE SET DPTO = 'D10', CCOSTO = 'C1' WHERE CNS = " + std::to_string(cns_))
          .code,
      db::kOk);
  classification::prepare_queue(classification::Catalogue::Settlements);
  bool chosen = false;
  for (int i = 1; i <= GLO.QCL.records(); ++i) {
    ASSERT_TRUE(GLO.QCL.get(i));
    if (rt::clip(GLO.QCL.buf.CLASIFICA) != "Depto") continue;
    GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = 1;
    GLO.QCL.buf.DESDE = GLO.QCL.buf.HASTA = "D10";
    GLO.QCL.put(suite::qcl_llave());
    chosen = true;
    break;
  }
  ASSERT_TRUE(chosen);
  const auto w = web(request("Clasificado", "0", 0));
  EXPECT_EQ(w.code, frame::kWebOk) << testing::PrintToString(w.log);
  EXPECT_TRUE(has_line(w.log, " **********ENTRA A LIQUIDAR EMPLEADO E1 CCOSTO C1"));
  EXPECT_FALSE(has_line(w.log, "EMPLEADO E2"));
  EXPECT_NE(severance(), 777);
  EXPECT_TRUE(lines(other).empty());
}

}  // namespace
