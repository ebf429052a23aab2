/*
 * Runs SQL in the forms the processes write it, on PostgreSQL or SQLite, and checks the rows it
 * leaves or returns. Forms such as DELETE without FROM, SELECT TOP 1 and EXEC are not native to
 * these engines, so the database layer has to adapt them on the way. Statements go through the run
 * and number helpers or through a table record's own sql() and next(). Expected counts rely on
 * each test starting with empty tables.
 */
#include <gtest/gtest.h>

#include <string>

#include <soci/soci.h>

#include "platform/db/native.h"
#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/tables.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace {

// The tables must be registered before the fixture creates the database, so it is done while this
// constant is initialised. The comma expression makes both calls in order, then gives the constant
// its value.
const bool linked = (suite::register_tables(), shared::register_tables(), true);

class SqlForms : public dbtest::DbTest {
 protected:
  static void run(const std::string& sql) { testsupport::exec(sql); }
  // The status is checked apart from the number, so a failing query is reported with its SQL and
  // driver message and not mistaken for a count.
  static double number(const std::string& sql) {
    db::Status st;
    const double n = db::scalar_number(sql, &st);
    EXPECT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
    return n;
  }
};

// The statements of the closing, posting and reversal as they write them, against the
// suite's tables on the engine in use.
TEST_F(SqlForms, StatementsOfTheProcessesRunAsWritten) {
  run("INSERT INTO AXE (N_AUXILIO, EMPLEADO, MONTO, ACUMULADO) VALUES ('A1', 'E1', 100, 40)");
  run("INSERT INTO AXE (N_AUXILIO, EMPLEADO, MONTO, ACUMULADO) VALUES ('A2', 'E2', 100, 40)");
  // Only E1's row may rise to its MONTO: 100 + 40 = 140. An update that did nothing would leave
  // 80, and one that lost its WHERE would give 200.
  run("UPDATE AXE SET AXE.ACUMULADO = AXE.MONTO  WHERE  AXE.EMPLEADO = 'E1' AND  AXE.MONTO > "
      "AXE.ACUMULADO");
  EXPECT_EQ(number("SELECT SUM(ACUMULADO) FROM AXE"), 140);

  run("INSERT INTO DTE (EMPLEADO, ESTADO) VALUES ('E1', 'R')");
  run(" UPDATE DTE SET DTE.ESTADO = ' ' WHERE  DTE.EMPLEADO = 'E1'");
  EXPECT_EQ(number("SELECT COUNT(*) FROM DTE WHERE ESTADO = ' '"), 1);

  run("INSERT INTO CHQT (CNSCHQT, ESTADO) VALUES ('K1', '1')");
  run("INSERT INTO CHQT (CNSCHQT, ESTADO) VALUES ('K2', '1')");
  // DELETE comes without FROM and with the column qualified by its table. Only K2 remains, so the
  // two counts add up to 1 + 0.
  run(" DELETE CHQT  WHERE  CHQT.CNSCHQT = 'K1'");
  run("INSERT INTO MCH (MCPCNS, VALOR) VALUES ('M1', 5)");
  run("DELETE MCH WHERE MCH.MCPCNS = 'M1'");
  EXPECT_EQ(number("SELECT COUNT(*) FROM CHQT") + number("SELECT COUNT(*) FROM MCH"), 1);

  run("INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM) VALUES ('E1', 'N', 'Q')");
  run("INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM) VALUES ('E2', 'N', 'Q')");
  // The limit must apply after the descending order: E2 is the one row returned, and the second
  // next() finds nothing.
  ASSERT_TRUE(
      EMP.sql(" SELECT TOP 1 * FROM EMP  WHERE  EMP.TIPO_NOM = 'N' AND  EMP.CLASE_NOM = "
              "'Q' ORDER BY EMP.EMPLEADO DESC"));
  ASSERT_TRUE(EMP.next());
  EXPECT_EQ(EMP.EMPLEADO.text(), "E2");
  EXPECT_FALSE(EMP.next());
  // Here the limit has to stay inside the subquery. It picks E1 alone, and the outer count is 1.
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE EMPLEADO IN (SELECT TOP 1 EMPLEADO FROM EMP "
                   "ORDER BY EMPLEADO)"),
            1);
}

// The result carriers take any result's columns into C1, C2 ... by position, as text.
TEST_F(SqlForms, CarriersFillByPosition) {
  // CNSNVS is not given, so the database numbers the rows. The expected 1 and 2 need that
  // numbering to start afresh for the test.
  run("INSERT INTO NVS (EMPLEADO, ANO, MES, COD_NOVEDAD) VALUES ('E1', '2026', '03', 'RET')");
  run("INSERT INTO NVS (EMPLEADO, ANO, MES, COD_NOVEDAD) VALUES ('E1', '2026', '03', 'RET')");
  ASSERT_TRUE(
      WDUM.sql("SELECT NVS.CNSNVS, NVS.EMPLEADO FROM NVS WHERE NVS.EMPLEADO = 'E1' "
               "ORDER BY NVS.CNSNVS"));
  std::string seen;
  while (WDUM.next()) seen += WDUM.C1.text() + ":" + WDUM.C2.text() + " ";
  EXPECT_EQ(seen, "1:E1 2:E1 ");
  run("INSERT INTO AXE (N_AUXILIO, EMPLEADO, MONTO) VALUES ('A1', 'E1', 2.5)");
  run("INSERT INTO AXE (N_AUXILIO, EMPLEADO, MONTO) VALUES ('A2', 'E1', 4)");
  // Neither result column has a name of its own, so position alone can place them. The sum, 2.5 +
  // 4, is compared as a number because its text form may vary by engine.
  ASSERT_TRUE(WQBS.sql("SELECT SUM(AXE.MONTO), COUNT(*) FROM AXE WHERE AXE.EMPLEADO = 'E1'"));
  ASSERT_TRUE(WQBS.next());
  EXPECT_EQ(rt::to_number(WQBS.C1.text()), 6.5);
  EXPECT_EQ(WQBS.C2.text(), "2");
}

// Both forms of a procedure call reach the database's procedure with their arguments.
TEST_F(SqlForms, ProcedureCallsInBothForms) {
  // SQLite has no stored procedures, so there a C++ function is registered under the same name.
  // Both versions write their two arguments to WDUM, and one count serves for either engine.
  if (pg()) {
    db::native_session() << "CREATE OR REPLACE PROCEDURE KLLD_PRUEBA(a text, b integer) "
                            "LANGUAGE plpgsql AS $$ BEGIN INSERT INTO WDUM (C1, C2) VALUES (a, "
                            "b::text); END $$";
  } else {
    db::register_procedure("KLLD_PRUEBA", [](const std::vector<std::string>& args) {
      // Arguments arrive as plain text without their SQL quotes, so they are quoted again for the
      // INSERT.
      const db::Status st = db::execute("INSERT INTO WDUM (C1, C2) VALUES (" +
                                        db::quote(args.at(0)) + ", " + db::quote(args.at(1)) + ")");
      if (st.code != db::kOk) throw std::runtime_error(st.driver);
    });
  }
  // The comma inside the quotes must not split the first argument. In the CALL form below, the
  // doubled quote has to arrive as a single one.
  run("EXEC KLLD_PRUEBA 'x,1',1");
  run("CALL KLLD_PRUEBA ('it''s',2)");
  EXPECT_EQ(number("SELECT COUNT(*) FROM WDUM WHERE (C1 = 'x,1' AND C2 = '1') OR "
                   "(C1 = 'it''s' AND C2 = '2')"),
            2);
  // A call to an unknown procedure must come back as an error status, not pass as done.
  EXPECT_NE(db::execute("EXEC KLLD_NO_EXISTE 1").code, db::kOk);
  if (pg()) db::native_session() << "DROP PROCEDURE KLLD_PRUEBA";
}

}  // namespace
