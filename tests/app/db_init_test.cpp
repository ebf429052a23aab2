#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/db_setup.h"
#include "platform/db/scalar.h"
#include "support/db_fixture.h"

namespace {

class DbInit : public dbtest::DbTest {};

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
  };
  std::ostringstream out, err;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  for (const Check& c : checks) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  const double rows = count("SELECT COUNT(*) FROM EMP") + count("SELECT COUNT(*) FROM CPR") +
                      count("SELECT COUNT(*) FROM VSV") + count("SELECT COUNT(*) FROM ESE");

  std::ostringstream out2, err2;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out2, err2), 0) << err2.str();
  EXPECT_NE(out2.str().find("(0 filas agregadas"), std::string::npos) << out2.str();
  for (const Check& c : checks) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP") + count("SELECT COUNT(*) FROM CPR") +
                count("SELECT COUNT(*) FROM VSV") + count("SELECT COUNT(*) FROM ESE"),
            rows);
  EXPECT_TRUE(err2.str().empty());
}

// Runs the binary with KLLD_DB set; returns the exit code and what it wrote on stderr.
std::pair<int, std::string> run(const std::string& klld_db, const std::string& args) {
  // One file per process: the SQLite and PostgreSQL runs of this binary go at the same time.
  const std::string errfile = testing::TempDir() + "klld_err_" + std::to_string(getpid()) + ".txt";
  const std::string cmd =
      "KLLD_DB='" + klld_db + "' '" + KLLD_BINARY + "' " + args + " >/dev/null 2>'" + errfile + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(errfile);
  std::stringstream text;
  text << in.rdbuf();
  return {WEXITSTATUS(status), text.str()};
}

TEST(KlldCommandLine, BadSettingGetsOneLineAndCode2) {
  for (const char* setting : {"mysql://db=x", "sqlite3://db=/no/existe/klld.db",
                              "postgresql://dbname=nada host=127.0.0.1 port=1 user=klld"}) {
    const auto [code, err] = run(setting, "db init --demo");
    EXPECT_EQ(code, 2) << setting;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("klld: ", 0), 0u) << err;
  }
  const auto [code, err] = run("sqlite3://db=x.db", "db borrar");
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("--help"), std::string::npos);
}

}  // namespace
