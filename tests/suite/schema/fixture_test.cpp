#include <gtest/gtest.h>

#include <string>

#include "platform/db/scalar.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"

namespace {

class Fixture : public dbtest::DbTest {};

double count(const std::string& sql) {
  db::Status st;
  const double n = db::scalar_number(sql, &st);
  EXPECT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
  return n;
}

// The builder's company holds together: every line is tied to its header, every concept
// has a policy and both sides of its accounting, the loan line names the employee's loan.
TEST_F(Fixture, CompanyHoldsTogether) {
  const fixture::Company c = fixture::build({.employees = 3, .lines = 4, .state = "X"});
  EXPECT_EQ(c.settlements, 3);
  EXPECT_EQ(c.lines, 12);
  const struct {
    const char* sql;
    double expected;
  } checks[] = {
      {"SELECT COUNT(*) FROM LQD, LQE WHERE LQD.CNS_LQE = LQE.CNS AND LQD.EMPLEADO = "
       "LQE.EMPLEADO AND LQD.F_RETIRO = LQE.F_RETIRO AND LQE.ESTADO = 'X'",
       12},
      {"SELECT COUNT(*) FROM CPT WHERE POL_DEF > ' '", 4},
      {"SELECT COUNT(*) FROM CCU WHERE TIPO = 'D'", 4},
      {"SELECT COUNT(*) FROM CCU WHERE TIPO = 'C'", 4},
      {"SELECT COUNT(*) FROM LQD, MSP WHERE LQD.N_PRESTAMO = MSP.N_PRESTAMO AND "
       "LQD.EMPLEADO = MSP.EMPLEADO AND LQD.CONCEPTO = '0900'",
       3},
      {"SELECT COUNT(*) FROM CAT WHERE TIPO_PLANILLA = 'I' AND F_FIN > F_INI", 12},
      {"SELECT COUNT(*) FROM CPR WHERE ESTADO = ' '", 10},
      {"SELECT COUNT(*) FROM ESE, SER WHERE ESE.SERVICIO = SER.SERVICIO AND SER.TIPO = 'R'", 3},
      {"SELECT VALOR FROM LQD WHERE EMPLEADO = 'E000001' AND CONCEPTO = '0002'", 100067},
  };
  for (const auto& k : checks) EXPECT_EQ(count(k.sql), k.expected) << k.sql;
}

// The history lies in earlier years, on the fixture's employees and earning concepts, so
// that the runs over this year's settlements find it beside their own rows.
TEST_F(Fixture, HistoryFillsEarlierYears) {
  fixture::build({.employees = 3, .lines = 4, .year = 2026, .history = 30});
  const struct {
    const char* sql;
    double expected;
  } checks[] = {
      {"SELECT COUNT(*) FROM MCN WHERE ANO < '2026' AND ANO_N < '2026'", 30},
      {"SELECT COUNT(*) FROM ACU WHERE ANO < '2026'", 30},
      {"SELECT COUNT(*) FROM MCN, EMP WHERE MCN.EMPLEADO = EMP.EMPLEADO", 30},
      {"SELECT COUNT(*) FROM ACU, CPT WHERE ACU.CONCEPTO = CPT.CONCEPTO AND CPT.TIPO = '1'", 30},
      {"SELECT COUNT(*) FROM ACU WHERE ANO = '2025' AND MES = '12' AND EMPLEADO = 'E000003'", 1},
      {"SELECT COUNT(*) FROM ACU WHERE ANO = '2025' AND MES = '03'", 3},
      {"SELECT COUNT(*) FROM MCN WHERE CNSLQE <> 0 OR MCN.DOCUMENTO = ' '", 0},
  };
  for (const auto& k : checks) EXPECT_EQ(count(k.sql), k.expected) << k.sql;
}

}  // namespace
