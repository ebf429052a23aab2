// The closing without posting of one settlement in web mode: the accumulation policy, the
// net rule, the payroll-paid, desertion and special roads, the verification's refusals, the
// authorisation record, the regime-change notice, and a failure that leaves the settlement
// exactly as it was.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "authorisation_fixture.h"

namespace {

using authtest::AuthorisationTest;
using authtest::has_line;
using authtest::Request;

class ClosingTest : public AuthorisationTest {
 protected:
  Web particular(int i = 1) { return web({.cns = cns(i)}); }
};

TEST_F(ClosingTest, ThePolicyClosesTheSettlementAndRecordsIt) {
  const auto w = particular();
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(employee_state(1), "R");
  EXPECT_EQ(acu_rows(1, "DACA"), 4);
  ASSERT_EQ(mlqe_rows(cns(1)), 1);
  const std::string where = " FROM MLQE WHERE CNSTABLA = " + std::to_string(cns(1));
  // Earnings are the three lines of salary / 30 times 1, 2 and 3 days; the deduction the loan.
  const double salary = fixture::kSalary + 1000;
  EXPECT_DOUBLE_EQ(
      number("SELECT DEVENGADOS" + where),
      std::round(salary / 30) + std::round(salary * 2 / 30) + std::round(salary * 3 / 30));
  EXPECT_DOUBLE_EQ(number("SELECT DEDUCCIONES" + where), 50000);
  EXPECT_EQ(
      text("SELECT ANO" + where) + text("SELECT MES" + where) + text("SELECT PERIODO" + where),
      "20260301");
  EXPECT_EQ(text("SELECT ESTADO" + where) + text("SELECT TABLA" + where), "2LQE");
  EXPECT_EQ(text("SELECT TIPO_NOM" + where), fixture::kPayrollType);
  EXPECT_TRUE(has_line(w.log, "Inicia La poltica de Acumulacion  POR APP KNLI fpF:pol_acum DACA"));
  EXPECT_TRUE(has_line(w.log, " PROCESOGEN glo:aplazagen 0"));
  EXPECT_EQ(state(cns(2)), "");
}

using Setup = std::vector<std::function<void()>>;

struct RuleCase {
  const char* name;
  Setup setup;
  const char* state;     // the settlement's state after the run
  const char* employee;  // the employee's state
  int mlqe;              // authorisation records
  const char* log;       // a line that says what happened
};

// The closing rules, each on the first settlement.
TEST_F(ClosingTest, ClosingRules) {
  const auto sql = [](std::string s) { return [s] { run(s); }; };
  const auto negative = sql("UPDATE LQD SET VALOR = 90000000 WHERE CONCEPTO = '0900'");
  const auto payroll = sql("UPDATE FPF SET TIPO_PAGO = 'N'");
  const auto cont_neg = [](std::string v) { return [v] { user_variable("Lqe:ContNeg", v); }; };
  const auto desertion = [](std::string v) {
    return [v] { concept_variable("9999", "Lqe:RetiroDesertar", v); };
  };
  const RuleCase cases[] = {
      {"negative net",
       {negative},
       "",
       "",
       0,
       " Liquidacion del Empleado E000001 Con valor negativo, no se autroiza -"},
      {"negative allowed", {negative, cont_neg("S")}, "2", "R", 1, " PROCESOGEN"},
      {"lower-case s allows nothing", {negative, cont_neg("s")}, "", "", 0, "Con valor negativo"},
      {"net of exactly 0", {sql("UPDATE LQD SET VALOR = 0")}, "2", "R", 1, " PROCESOGEN"},
      {"paid with the payroll",
       {sql("UPDATE FPF SET TIPO_PAGO = 'n'")},
       "1",
       "R",
       0,
       " PROCESOGEN"},
      {"desertion", {payroll, desertion("S")}, "2", "R", 1, " PROCESOGEN"},
      {"lower-case desertion is none", {payroll, desertion("s")}, "1", "R", 0, " PROCESOGEN"},
      {"special handling",
       {[] { concept_variable("0001", "Klld:ManjLiqEsp", "S"); }},
       "2",
       "",
       1,
       " PROCESOGEN"},
      {"policy code in lower case",
       {sql("UPDATE FPF SET POL_ACUM = 'daca'")},
       "2",
       "R",
       1,
       "fpF:pol_acum daca"},
      {"unknown policy",
       {sql("UPDATE FPF SET POL_ACUM = 'OTRA'")},
       "",
       "",
       0,
       "La poltica de Acumulacion  POR APP KNLI fpF:pol_acum OTRA NO ENCONTRADA"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    for (const auto& s : c.setup) s();
    const auto w = particular();
    EXPECT_EQ(state(cns(1)), c.state);
    EXPECT_EQ(employee_state(1), c.employee);
    EXPECT_EQ(mlqe_rows(cns(1)), c.mlqe);
    EXPECT_TRUE(has_line(w.log, c.log)) << testing::PrintToString(w.log);
    EXPECT_EQ(w.result.ok(), std::string(c.state) != "")
        << testing::PrintToString(w.result.reasons);
  }
  // The unknown policy tells that the settlement could not be closed.
  const auto w = particular();
  EXPECT_TRUE(has_line(w.log, "No se pudo cerrar la liquidacion"));
  EXPECT_EQ(acu_rows(1, "DACA"), 0);
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> setup;
  const char* log;
  bool novelty = false;  // a retirement novelty of the month exists
};

// The verification refuses: nothing of the settlement changes.
TEST_F(ClosingTest, VerificationRefusals) {
  const std::string n = std::to_string(cns(1));
  const RefusalCase cases[] = {
      {"authorised",
       {"UPDATE LQE SET ESTADO = '1' WHERE CNS = " + n},
       "Ya Autorizado empleado E000001 Revise"},
      // Closing it again would accumulate and retire twice.
      {"closed",
       {"UPDATE LQE SET ESTADO = '2' WHERE CNS = " + n},
       "Ya Autorizado empleado E000001 Revise"},
      {"no self-assessment period",
       {"DELETE FROM CAT"},
       " PERIODO DE AUTOLIQUIDA PARA  f_retiro$ 15.03.2026 NO ENCONTRADO"},
      {"retirement novelty of the month", {}, "Ya existe novedad de retiro en este mes", true},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    for (const std::string& s : c.setup) run(s);
    if (c.novelty) {
      db::Table<NVSRecord> nvs;
      nvs.EMPLEADO = fixture::employee(1);
      nvs.ANO = "2026";
      nvs.MES = "03";
      nvs.COD_NOVEDAD = "RET";
      nvs.F_INI = rt::date(3, 10, 2026);
      ASSERT_TRUE(nvs.add()) << nvs.driver_error();
    }
    const std::string before = state(cns(1));
    const auto w = particular();
    EXPECT_TRUE(has_line(w.log, c.log)) << testing::PrintToString(w.log);
    EXPECT_TRUE(has_line(w.log, " FINALIZA PROCESO CON ERROR CONTABILIZA N"));
    EXPECT_FALSE(w.result.ok());
    EXPECT_EQ(state(cns(1)), before);
    EXPECT_EQ(employee_state(1), "");
    EXPECT_EQ(mlqe_rows(cns(1)), 0);
    EXPECT_EQ(acu_rows(1, "DACA"), 0);
  }
}

// The web request's own checks end the request before any run.
TEST_F(ClosingTest, WebRequestChecks) {
  const std::string n = std::to_string(cns(1));
  struct Case {
    const char* name;
    std::vector<std::string> setup;
    Request request;
    const char* log;
    bool deferral_first = false;  // Lqe:SiemprAplz 'S' stored
  };
  const Case cases[] = {
      {"unknown number",
       {},
       {.cns = 999},
       "Empleado NO ENCONTRADO en la liquidacion definitiva REVISE in:cnsLQE 999"},
      {"blank number", {}, {}, "Empleado NO ENCONTRADO en la liquidacion definitiva"},
      {"deferred by the normal road",
       {"UPDATE LQE SET ESTADO = 'X' WHERE CNS = " + n},
       {.cns = cns(1)},
       "LIQUIDACION del Empleado APLAZADA , Esta autoizando por Normal"},
      {"normal by the deferred road",
       {},
       {.aplaza = "1", .cns = cns(1)},
       "LIQUIDACION del Empleado NORMAL , Esta autoizando por APLAZADA"},
      {"employee missing",
       {"DELETE FROM EMP WHERE EMPLEADO = 'E000001'"},
       {.cns = cns(1)},
       "Empleado NO ENCONTRADO en la Tabla EMP revise lqe:empleado E000001"},
      {"payment form missing",
       {"DELETE FROM FPF"},
       {.cns = cns(1)},
       "forma de pago para el empleado E000001 NO ENCONTRADO revise lqe:formapago EFECTIVO"},
      {"malformed", {}, {.tipo_liq = "Mensual"}, "Solicitud de KLQD015 rechazada"},
      {"no right",
       {"DELETE FROM ZDER WHERE PROCEDIMIENTO = 'KLQD015'"},
       {.cns = cns(1)},
       "El usuario ANA no tiene derecho a ejecutar KLQD015"},
      {"deferral first",
       {},
       {.siempre_aplz = "N", .cns = cns(1)},
       "Liquidación debe aplazarse primero, Revise",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.deferral_first) user_variable("Lqe:SiemprAplz", "S");
    for (const std::string& s : c.setup) run(s);
    const std::string before = state(cns(1));
    const auto w = web(c.request);
    EXPECT_TRUE(has_line(w.log, c.log)) << testing::PrintToString(w.log);
    EXPECT_EQ(w.result.outcome, run::Outcome::Refused);
    EXPECT_EQ(state(cns(1)), before);
    EXPECT_EQ(mlqe_rows(cns(1)), 0);
  }
}

// The right comes before the settings: reading them adds the ones that are missing.
TEST_F(ClosingTest, ARequestWithoutTheRightAddsNoSetting) {
  run("DELETE FROM ZDER WHERE PROCEDIMIENTO = 'KLQD015'");
  const double settings = number("SELECT COUNT(*) FROM VSV");
  const auto w = web({.cns = cns(1)});
  EXPECT_EQ(w.result.outcome, run::Outcome::Refused);
  EXPECT_EQ(number("SELECT COUNT(*) FROM VSV"), settings);
}

// A write that fails rolls the settlement back whole: its state, its accumulation, its
// employee and its record of changes stay as they were; the log says why; the walk stops.
TEST_F(ClosingTest, AFailedWriteLeavesTheSettlementAsItWas) {
  run("INSERT INTO MLQE (ANO, MES, PERIODO, EMPLEADO, TABLA, CNSTABLA) VALUES ('2026', '03', "
      "'01', 'E000002', 'LQE', " +
      std::to_string(cns(2)) + ")");
  run("CREATE UNIQUE INDEX MLQE_UNA ON MLQE (CNSTABLA)");
  const auto w = web({.tipo_liq = "Global"});
  run("DROP INDEX MLQE_UNA");
  EXPECT_EQ(w.result.outcome, run::Outcome::Failed);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(employee_state(2), "");
  EXPECT_EQ(acu_rows(2, "DACA"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns(2))), 0);
  EXPECT_TRUE(has_line(w.log, "No se autorizo la liquidacion " + std::to_string(cns(2)) +
                                  " del empleado E000002, queda como estaba: ERROR ADD MLQE"))
      << testing::PrintToString(w.log);
  EXPECT_EQ(state(cns(3)), "");  // the walk stopped
}

// A sum of the net that the database refuses is no net of 0: the settlement is refused.
TEST_F(ClosingTest, AFailedNetRefusesTheSettlement) {
  run("ALTER TABLE CPT RENAME TO CPT_FUERA");
  const auto w = particular();
  run("ALTER TABLE CPT_FUERA RENAME TO CPT");
  EXPECT_FALSE(w.result.ok());
  EXPECT_EQ(state(cns(1)), "");
  EXPECT_EQ(employee_state(1), "");
  EXPECT_TRUE(has_line(w.log, " Liquidacion del Empleado E000001 sin neto"))
      << testing::PrintToString(w.log);
}

// The regime-change notice follows an authorised settlement only.
TEST_F(ClosingTest, RegimeChangeNoticeOnlyAfterAnAuthorisation) {
  concept_variable("9999", "Lqe:AplicaRet", "n");
  const std::string notice =
      " Se Autorizo Una Liquidacion Para el Empleado E000001 Por Cambio de Regimen Motivo de "
      "Retiro 01 Debe Complemetar los datos del Emeplado  Atencion Complemente";
  run("UPDATE LQD SET VALOR = 90000000 WHERE CONCEPTO = '0900'");
  auto w = particular();
  EXPECT_FALSE(has_line(w.log, "Se Autorizo Una Liquidacion"));
  run("UPDATE LQD SET VALOR = 1 WHERE CONCEPTO = '0900'");
  w = particular();
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_TRUE(has_line(w.log, notice)) << testing::PrintToString(w.log);
  EXPECT_EQ(employee_state(1), "");  // a regime change applies no retirement
}

}  // namespace
