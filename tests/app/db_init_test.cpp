#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/db_setup.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "platform/rt/date.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// The demo laid on 30 April 2026: its open periods are April's.
class DbInit : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::fix_today(rt::date(4, 30, 2026));
  }
  void TearDown() override { rt::fix_today(0); }
};

double count(const std::string& sql) {
  db::Status st;
  const double n = db::scalar_number(sql, &st);
  EXPECT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
  return n;
}

TEST_F(DbInit, DemoCompanyTwiceLeavesOneCopy) {
  struct Check {
    const char* sql;
    double expected;
  };
  const Check checks[] = {
      {"SELECT COUNT(*) FROM EMP", 60},
      {"SELECT COUNT(DISTINCT TIPO_NOM) FROM EMP", 2},
      {"SELECT COUNT(*) FROM EMP WHERE SALARIO <= 0 OR F_ANTIGUEDAD IS NULL OR BANCO = ''", 0},
      {"SELECT COUNT(*) FROM NOM", 2},
      {"SELECT COUNT(*) FROM CPR WHERE ANO = '2026' AND ESTADO = ' '", 27},
      {"SELECT COUNT(*) FROM CPR WHERE ANO = '2026' AND ESTADO = 'C'", 9},
      {"SELECT COUNT(*) FROM CPT WHERE POL_DEF > ' ' AND TIPO = '1'", 7},
      {"SELECT COUNT(*) FROM CPT WHERE POL_DEF > ' ' AND TIPO = '2'", 5},
      {"SELECT COUNT(*) FROM FPF WHERE TIPO_PAGO = 'N'", 1},
      {"SELECT COUNT(*) FROM MTR", 7},
      {"SELECT COUNT(*) FROM BCO", 4},
      {"SELECT COUNT(*) FROM VSY", 1},
      {"SELECT COUNT(*) FROM VLD", 1},
      {"SELECT COUNT(*) FROM PCE", 1},
      {"SELECT COUNT(*) FROM PSS", 1},
      {"SELECT COUNT(*) FROM PRF", 1},
      {"SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Sys:FormatFecha' AND DATO = '@D12'", 1},
      {"SELECT COUNT(*) FROM ESE, SER WHERE ESE.SERVICIO = SER.SERVICIO AND SER.TIPO = 'R'", 60},
      {"SELECT COUNT(*) FROM DTS WHERE INDICE = 'Depto'", 5},
      // Settlements in each state; the pending ones with computed and typed lines.
      {"SELECT COUNT(*) FROM LQE WHERE ESTADO = ' ' AND CNSFINANCIERO = ' '", 2},
      {"SELECT COUNT(*) FROM LQE WHERE ESTADO = 'X'", 1},
      {"SELECT COUNT(*) FROM LQE WHERE ESTADO = '2' AND CNSFINANCIERO = ' '", 1},
      {"SELECT COUNT(*) FROM LQE WHERE ESTADO = '2' AND CNSFINANCIERO > ' '", 1},
      {"SELECT COUNT(DISTINCT LQD.CNS_LQE) FROM LQD, LQE WHERE LQD.CNS_LQE = LQE.CNS AND "
       "LQE.ESTADO = ' ' AND LQD.MANUAL_ = '1'",
       2},
      {"SELECT COUNT(DISTINCT LQD.CNS_LQE) FROM LQD, LQE WHERE LQD.CNS_LQE = LQE.CNS AND "
       "LQE.ESTADO = ' ' AND LQD.MANUAL_ = ' '",
       2},
      {"SELECT COUNT(*) FROM LQD WHERE NOT EXISTS (SELECT 1 FROM LQE WHERE LQE.CNS = "
       "LQD.CNS_LQE AND LQE.EMPLEADO = LQD.EMPLEADO AND LQE.F_RETIRO = LQD.F_RETIRO)",
       0},
      {"SELECT COUNT(*) FROM LQE WHERE NOT EXISTS (SELECT 1 FROM LQD WHERE LQD.CNS_LQE = "
       "LQE.CNS)",
       0},
      // The distribution finds novelties of the first open period for each pending one.
      {"SELECT COUNT(DISTINCT LQE.CNS) FROM LQE, NVN, CPR WHERE LQE.ESTADO = ' ' AND "
       "NVN.EMPLEADO = LQE.EMPLEADO AND NVN.TIPO_NOM = LQE.TIPO_NOM AND NVN.ENVIO = 'LX' AND "
       "CPR.TIPO_NOM = NVN.TIPO_NOM AND CPR.CLASE_NOM = NVN.CLASE_NOM AND CPR.ANO = NVN.ANO AND "
       "CPR.MES = NVN.MES AND CPR.PERIODO = NVN.PERIODO AND CPR.ESTADO = ' ' AND "
       "CPR.ANO || CPR.MES = '202604'",
       2},
  };
  std::ostringstream out, err;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  for (const Check& c : checks) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  const double rows = count("SELECT COUNT(*) FROM EMP") + count("SELECT COUNT(*) FROM CPR") +
                      count("SELECT COUNT(*) FROM VSV") + count("SELECT COUNT(*) FROM ESE") +
                      count("SELECT COUNT(*) FROM LQD");

  std::ostringstream out2, err2;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out2, err2), 0) << err2.str();
  EXPECT_NE(out2.str().find("(0 filas agregadas"), std::string::npos) << out2.str();
  for (const Check& c : checks) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP") + count("SELECT COUNT(*) FROM CPR") +
                count("SELECT COUNT(*) FROM VSV") + count("SELECT COUNT(*) FROM ESE") +
                count("SELECT COUNT(*) FROM LQD"),
            rows);
  EXPECT_TRUE(err2.str().empty());
}

// Runs the binary with KLLD_DB (and the other settings in env) set; returns the exit code and
// what it wrote on stderr.
std::pair<int, std::string> run(const std::string& klld_db, const std::string& args,
                                const std::string& env = "") {
  // One file per process: the SQLite and PostgreSQL runs of this binary go at the same time.
  const std::string errfile = testing::TempDir() + "klld_err_" + std::to_string(getpid()) + ".txt";
  const std::string cmd = env + " KLLD_DB='" + klld_db + "' '" + KLLD_BINARY + "' " + args +
                          " >/dev/null 2>'" + errfile + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(errfile);
  std::stringstream text;
  text << in.rdbuf();
  return {WEXITSTATUS(status), text.str()};
}

// Replaces the test database by the layout the previous version of the program made
// (fixtures/schema_v1.*.sql, written by it), with a few rows.
void make_previous_version_database() {
  soci::session& s = db::native_session();
  for (const std::string& t : db::existing_tables())
    if (t.rfind("SQLITE_", 0) != 0)
      s << "DROP TABLE " + t + (dbtest::pg_engine() ? " CASCADE" : "");
  std::ifstream in(std::string(KLLD_FIXTURES) +
                   (dbtest::pg_engine() ? "/schema_v1.pg.sql" : "/schema_v1.sqlite.sql"));
  std::stringstream text;
  text << in.rdbuf();
  std::string ddl = text.str();
  ASSERT_GT(ddl.size(), 1000u);
  for (size_t at = 0, end; (end = ddl.find(";\n", at)) != std::string::npos; at = end + 2)
    s << ddl.substr(at, end - at);
  for (const char* row : {
           "INSERT INTO EMP (EMPLEADO, APELLIDO, SALARIO, IDEMPLEADOOR) VALUES ('E1', 'Rojas', "
           "1500000, 'E0')",
           "INSERT INTO EMP (EMPLEADO, APELLIDO, SALARIO) VALUES ('E2', 'Mora', 2000000)",
           "INSERT INTO ESE (EMPLEADO, SERVICIO, EMP_SS, NPRDMAS) VALUES ('E1', '01', 'EPS1', 2)",
           "INSERT INTO NVS (EMPLEADO, ANO, MES, COD_NOVEDAD) VALUES ('E1', '2026', '03', 'RET')",
           "INSERT INTO PSS (ID, NOVED_RET) VALUES (1, 'RET')",
           "INSERT INTO LQE (EMPLEADO, ESTADO, SAL_BAS_MES) VALUES ('E1', 'X', 1500000)",
           "INSERT INTO LQD (CNS_LQE, EMPLEADO, CONCEPTO, VALOR) VALUES (1, 'E1', '0001', 90)",
       })
    s << row;
}

// A database of the previous version is brought up to this one in place: every row stays,
// the new columns read as their defaults, the new tables and indexes exist; the second run
// finds nothing to do; a database marked newer than the program is refused untouched.
TEST_F(DbInit, PreviousVersionDatabaseIsUpgradedInPlace) {
  make_previous_version_database();
  if (HasFatalFailure()) return;
  std::ostringstream out, err;
  ASSERT_EQ(app::db_init(dbtest::test_url(), false, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("desde la versión 1"), std::string::npos) << out.str();

  const struct {
    const char* sql;
    double expected;
  } checks[] = {
      {"SELECT COUNT(*) FROM EMP", 2},
      {"SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E1' AND APELLIDO = 'Rojas' AND "
       "IDEMPLEADOOR = 'E0' AND TURNO = '' AND USUARIO = '' AND ALTORIESGOPENSION = 0",
       1},
      {"SELECT COUNT(*) FROM ESE WHERE NPRDMAS = 2 AND ESTADO = ' ' AND SALARIO = 0", 1},
      {"SELECT COUNT(*) FROM NVS WHERE COD_NOVEDAD = 'RET' AND VALOR = 0 AND USUARIO = ''", 1},
      {"SELECT COUNT(*) FROM PSS WHERE NOVED_RET = 'RET' AND NOVED_DESERT = ''", 1},
      {"SELECT COUNT(*) FROM LQE WHERE ESTADO = 'X'", 1},
      {"SELECT COUNT(*) FROM LQD WHERE CNS_LQE = 1 AND VALOR = 90", 1},
      {"SELECT COUNT(*) FROM MCN", 0},
      {"SELECT COUNT(*) FROM LQEMOV", 0},
  };
  for (const auto& c : checks) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  EXPECT_EQ(count("SELECT VERSION FROM ESQUEMA"), db::schema_version());
  EXPECT_EQ(count(dbtest::pg_engine()
                      ? "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                        "AND indexname = 'nvs_nvsllave'"
                      : "SELECT COUNT(*) FROM sqlite_master WHERE name = 'NVS_NVSLLAVE'"),
            1);
  // The buffers still fill by position: the old columns first, the added ones after.
  ASSERT_TRUE(EMP.sql("SELECT * FROM EMP WHERE EMPLEADO = 'E1'") && EMP.next());
  EXPECT_EQ(EMP.IDEMPLEADOOR.text(), "E0");
  EXPECT_EQ(EMP.SALARIO.value(), 1500000);
  EXPECT_EQ(EMP.TURNO.text(), "");

  std::ostringstream out2, err2;
  ASSERT_EQ(app::db_init(dbtest::test_url(), false, out2, err2), 0) << err2.str();
  EXPECT_NE(out2.str().find("(0 tablas creadas, 0 columnas agregadas)"), std::string::npos)
      << out2.str();

  db::execute("UPDATE ESQUEMA SET VERSION = VERSION + 1");
  std::ostringstream out3, err3;
  EXPECT_EQ(app::db_init(dbtest::test_url(), false, out3, err3), 1);
  EXPECT_NE(err3.str().find("versión " + std::to_string(db::schema_version() + 1)),
            std::string::npos)
      << err3.str();
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP"), 2);
  if (!dbtest::pg_engine()) {  // the start-up refuses it too (a PostgreSQL setting has quotes)
    const auto [code, text] = run(dbtest::test_url(), "web KLLD:ANY ''");
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("versión " + std::to_string(db::schema_version() + 1)), std::string::npos)
        << text;
  }
  db::execute("UPDATE ESQUEMA SET VERSION = VERSION - 1");
}

TEST(KlldCommandLine, BadSettingGetsOneLineAndCode2) {
  for (const char* setting : {"mysql://db=x", "sqlite3://db=/no/existe/klld.db",
                              "postgresql://dbname=nada host=127.0.0.1 port=1 user=klld"}) {
    const auto [code, err] = run(setting, "db init --demo");
    EXPECT_EQ(code, 2) << setting;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("klld: ", 0), 0u) << err;
  }
  // A day that is not one: refused before anything is opened or written.
  const std::string file = testing::TempDir() + "klld_today_" + std::to_string(getpid()) + ".db";
  for (const char* today : {"2026-02-30", "30.04.2026", "hoy"}) {
    const auto [code, err] =
        run("sqlite3://db=" + file, "db init --demo", std::string("KLLD_TODAY='") + today + "'");
    EXPECT_EQ(code, 2) << today;
    EXPECT_NE(err.find("KLLD_TODAY no es un día (AAAA-MM-DD): '" + std::string(today) + "'"),
              std::string::npos)
        << err;
  }
  EXPECT_FALSE(std::ifstream(file).good());
  const auto [code, err] = run("sqlite3://db=x.db", "db borrar");
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("--help"), std::string::npos);
}

// Started on a database without a company, the program says how to make one, and lays no
// schema on an empty one; the help needs no database at all.
TEST_F(DbInit, AStartWithoutACompanySaysHowToMakeOne) {
  if (dbtest::pg_engine()) return;  // the runs take the SQLite setting as it stands
  const std::string fresh = testing::TempDir() + "klld_nada_" + std::to_string(getpid()) + ".db";
  std::remove(fresh.c_str());
  const struct {
    std::string db;
    const char* args;
  } cases[] = {
      {"sqlite3://db=" + fresh, "web OLQDEF ''"},
      {"sqlite3://db=" + fresh, ""},           // the desktop
      {dbtest::test_url(), "web OLQDEF '0'"},  // tables, but no users
  };
  for (const auto& c : cases) {
    const auto [code, err] = run(c.db, c.args, "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(code, 2) << c.db << " " << c.args;
    EXPECT_NE(err.find("no tiene todavía ninguna empresa; la de demostración se crea con: klld "
                       "db init --demo"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("usuario activo"), std::string::npos) << err;
  }
  db::connect("sqlite3://db=" + fresh);
  EXPECT_TRUE(db::existing_tables().empty());
  db::connect(dbtest::test_url());
  std::remove(fresh.c_str());

  const std::string none = testing::TempDir() + "klld_ayuda_" + std::to_string(getpid()) + ".db";
  EXPECT_EQ(run("sqlite3://db=" + none, "--help").first, 0);
  EXPECT_FALSE(std::ifstream(none).good());
}

}  // namespace
