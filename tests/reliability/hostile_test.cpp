// Hostile values (quotes, SQL fragments, control characters, very long texts) in employee
// codes, names, concept codes, settings and web requests: the computation, the posting and
// the web entries store them as they are or refuse them; no text of theirs is ever run.
#include <string>
#include <vector>

#include "computation/computation.h"
#include "frame/web_mode.h"
#include "platform/db/catalogue.h"
#include "platform/db/scalar.h"
#include "posting/posting.h"
#include "reliability/reliability_fixture.h"
#include "reversal/reversal.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "support/statements.h"

namespace reliability {
namespace {

using testsupport::exec;

// A literal of the test's own statements.
std::string lit(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

const std::string kCode = "E'; DROP TABLE LQD--";  // employee E000001
const std::string kConcept = "2'--";               // concept 0002
const std::string kSurname = "O'Brien\"); DELETE FROM LQE; --";
const std::string kName = "\x01\x07\t\n\r\x1b[0m' OR '1'='1";
const std::string kLong(5000, '\'');

class Hostile : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    sib::register_all();
    computation::register_procedures();
    posting::register_procedures();
    reversal::register_procedures();
    build(4);
    exec("INSERT INTO PRF (ID) VALUES (1)");
    for (const char* p : {"OLQDEF", "KLQD015", "Wnld:WinLQEDev", "KLLD:CONTABILIZALQE"})
      ASSERT_TRUE(fixture::grant_right("ANA", p)) << p;
  }

  // The employee and the concept renamed to hostile codes in every row that names them; the
  // names of two employees made hostile; a concept variable holding SQL.
  void hostile_data() {
    for (const char* t : {"EMP", "ESE", "MSP", "AXE", "LQE", "LQD"})
      exec(std::string("UPDATE ") + t + " SET EMPLEADO = " + lit(kCode) +
           " WHERE EMPLEADO = 'E000001'");
    for (const char* t : {"CPT", "CCU", "LQD"})
      exec(std::string("UPDATE ") + t + " SET CONCEPTO = " + lit(kConcept) +
           " WHERE CONCEPTO = '0002'");
    exec("UPDATE EMP SET APELLIDO = " + lit(kSurname) + ", NOMBRE = " + lit(kName) +
         " WHERE EMPLEADO IN (" + lit(kCode) + ", 'E000002')");
    exec(
        "INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR, TIPO_CARGA) VALUES ('0003', "
        "'Lqe:GrabaCero', 'N''); DROP TABLE ACU; --', ' ')");
  }

  // Every table is still there and holds the company's employees and settlements.
  void expect_intact() {
    for (const db::TableInfo& t : db::catalogue()) {
      db::Status st;
      db::scalar_number("SELECT COUNT(*) FROM " + t.name, &st);
      EXPECT_EQ(st.code, db::kOk) << t.name << ": " << st.driver;
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM EMP"), company.employees);
    EXPECT_EQ(number("SELECT COUNT(*) FROM LQE"), company.settlements);
    EXPECT_GT(number("SELECT COUNT(*) FROM LQD"), 0);
  }

  int web(const std::string& procedure, const std::string& request) {
    ZEF.PROCESO_WEB = "KWEB.EXE";
    fixture::set_run_globals({}, "Global");
    GLO.USUARIO = "ANA";
    const int code = frame::run_web(procedure, request, (dir_ / "web.txt").string());
    ZEF.PROCESO_WEB = "";
    return code;
  }
};

// Computed and posted, the hostile codes and names are stored byte for byte where the runs
// copy them.
TEST_F(Hostile, CodesAndNamesGoThroughTheComputationAndThePosting) {
  if (IsSkipped()) return;
  hostile_data();
  EXPECT_EQ(web("OLQDEF", "Global"), frame::kWebOk);
  expect_intact();
  EXPECT_GT(number("SELECT COUNT(*) FROM LQD WHERE EMPLEADO = " + lit(kCode)), 0);
  const run::Result r = post_global(dir_);
  EXPECT_EQ(r.outcome, run::Outcome::Completed) << (r.reasons.empty() ? "" : r.reasons[0]);
  expect_intact();
  // The computation made the lines again: the same concepts for every settlement.
  expect_posted_once_and_whole(-1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2' AND EMPLEADO = " + lit(kCode)), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMR WHERE EMPLEADO = " + lit(kCode)), 1);
  EXPECT_GT(number("SELECT COUNT(*) FROM ACU WHERE CONCEPTO = " + lit(kConcept) +
                   " AND EMPLEADO = " + lit(kCode)),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE APELLIDO = " + lit(kSurname) +
                   " AND NOMBRE = " + lit(kName)),
            2);
}

// Settings holding SQL, quotes, control characters or more than their field holds: the
// posting runs with them as values or refuses, and the data stays whole.
TEST_F(Hostile, SettingsAreValuesOnly) {
  if (IsSkipped()) return;
  const std::string voucher_types[] = {"LQ'; DELETE FROM LQE; --", "LQ' OR '1'='1", "\x01\x02\t\n",
                                       kLong};
  for (const std::string& type : voucher_types) {
    SCOPED_TRACE(type.substr(0, 30));
    // Stored as given or refused by the layer for its length, never run.
    fixture::set_user_variable("Cmpbte:Def", type);
    const run::Result r = post_global(dir_);
    EXPECT_NE(r.outcome, run::Outcome::Completed);
    expect_intact();
    EXPECT_EQ(number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), 0);
  }
  // A voucher type whose own code is hostile, defined as such, posts under that code.
  const std::string code = "Q' OR 1=1--";
  exec("UPDATE CBT SET COMPROBANTE = " + lit(code));
  exec("UPDATE CCU SET COMPROBANTE = " + lit(code));
  ASSERT_TRUE(fixture::set_user_variable("Cmpbte:Def", code));
  const run::Result r = post_global(dir_);
  EXPECT_EQ(r.outcome, run::Outcome::Completed) << (r.reasons.empty() ? "" : r.reasons[0]);
  expect_intact();
  expect_posted_once_and_whole();
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE <> " + lit(code)), 0);
}

// Web requests with SQL, quotes, control characters and very long texts are refused as
// requests, or name no procedure; nothing of them runs.
TEST_F(Hostile, WebRequestsAreRefused) {
  if (IsSkipped()) return;
  struct Case {
    const char* procedure;
    std::string request;
    int code;
  };
  const std::string sql = "'; DROP TABLE LQE; --";
  const std::vector<Case> cases = {
      {"OLQDEF", "Global" + sql, frame::kWebRefused},
      {"OLQDEF", "Particular  0123 OR 1=1", frame::kWebRefused},
      {"OLQDEF", "Global\x01\x1b\n" + kLong, frame::kWebRefused},
      {"KLQD015", sql + kLong, frame::kWebRefused},
      {"KLQD015", "Global      0000000" + sql, frame::kWebRefused},
      {"Wnld:WinLQEDev", sql, frame::kWebRefused},
      {"Wnld:WinLQEDev", kLong, frame::kWebRefused},
      {"OLQDEF'; DROP TABLE LQE; --", "Global", frame::kWebUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.procedure) + " " + c.request.substr(0, 40));
    EXPECT_EQ(web(c.procedure, c.request), c.code);
    expect_intact();
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQE WHERE ESTADO <> ' '"), 0);
}

}  // namespace
}  // namespace reliability
