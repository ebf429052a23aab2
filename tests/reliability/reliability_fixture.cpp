/*
 * Fills the database with pending settlements, runs their posting in this process or in a child
 * copy of the test binary, and checks the tables it leaves. Each test gets a folder of its own in
 * SetUp, and child_env hands that folder and the database URL to a child through the environment.
 * The two child tests read them back, connect, run the same function a parent could call directly
 * and report through their exit code. build has to come before expect_posted_once_and_whole, which
 * measures the tables against the counts kept in company.
 */
#include "reliability/reliability_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "computation/authorisation.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "posting/posting.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/voucher_file.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"

namespace reliability {

namespace {

// The globals of a web run by ANA over the Global scope, its log of its own.
void web_globals(const std::filesystem::path& dir) {
  fixture::set_run_globals({}, "Global");
  GLO.USUARIO = "ANA";
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  GLO.TRCINDICECIA = "";
  ZEF.PROCESO_WEB = "KWEB.EXE";
  // Two runs may share one folder, so the log's name carries the process id and the thread id; the
  // process id alone would be the same for two threads.
  RRU.name((dir / fmt::format("rru-{}-{}.txt", ::getpid(), ::gettid())).string());
  LQE.clear();
  VSY.clear();
}

// Only a number crosses to the parent, so the reasons go to stderr. An outcome that is neither
// completed nor refused counts as failed.
int exit_code(const run::Result& r) {
  for (const std::string& why : r.reasons) std::fprintf(stderr, "%s\n", why.c_str());
  return r.outcome == run::Outcome::Completed ? kCompleted
         : r.outcome == run::Outcome::Refused ? kRefused
                                              : kFailed;
}

}  // namespace

run::Result post_global(const std::filesystem::path& dir) {
  web_globals(dir);
  return posting::KLLD_CONTABILIZALQE();
}

run::Result authorise_global(const std::filesystem::path& dir) {
  web_globals(dir);
  posting::register_procedures();
  computation::AuthorisationInput in;
  in.TIPO_LIQ = "Global";
  return computation::authorise(in, computation::read_authorisation_settings());
}

// The child: only when a parent started it.
TEST(ReliabilityChild, Posts) {
  // In a plain run of the test binary these variables are absent and the test skips itself, before
  // it touches a database.
  const char* url = std::getenv("KLLD_RELIABILITY_URL");
  const char* dir = std::getenv("KLLD_RELIABILITY_DIR");
  if (!url || !dir) GTEST_SKIP() << "started by the reliability tests only";
  db::connect(url);
  shared::set_output_folder(dir);
  // _Exit ends the process at once with the posting's code as its status, without destructors of
  // statics or the test framework's own result, which would replace it.
  std::_Exit(exit_code(post_global(dir)));
}

TEST(ReliabilityAuthorisationChild, Authorises) {
  const char* url = std::getenv("KLLD_RELIABILITY_URL");
  const char* dir = std::getenv("KLLD_RELIABILITY_DIR");
  if (!url || !dir) GTEST_SKIP() << "started by the reliability tests only";
  db::connect(url);
  shared::set_output_folder(dir);
  std::_Exit(exit_code(authorise_global(dir)));
}

void RunTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The name of a parameterised test holds slashes, which would otherwise become subfolders of the
  // path.
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = std::filesystem::temp_directory_path() /
         ("klld-reliability-" + std::to_string(::getpid()) + "-" + name);
  // A process id can come round again, so what an earlier process left under the same name is
  // removed first.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  shared::set_output_folder(dir_.string());
}

void RunTest::TearDown() {
  rt::fix_today(0);
  ZEF.PROCESO_WEB = "";
  // dir_ is still empty when SetUp returned early on a skip.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

void RunTest::build(int employees) {
  company = fixture::build({.employees = employees, .lines = kLines});
  fixture::set_native_posting();
  ASSERT_TRUE(fixture::grant_right("ANA", posting::kProcess));
}

void RunTest::authorisation_posts() {
  ASSERT_TRUE(fixture::set_user_variable("DACA:CONTABILIZA", "S"));
  ASSERT_TRUE(fixture::grant_right("ANA", "KLQD015"));
}

std::vector<std::string> RunTest::child_env() const {
  return {"KLLD_RELIABILITY_URL=" + dbtest::test_url(), "KLLD_RELIABILITY_DIR=" + dir_.string()};
}

double RunTest::number(const std::string& sql) {
  db::Status st;
  const double n = db::scalar_number(sql, &st);
  EXPECT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
  return n;
}

// With build(200) and the default of 4 lines, this expects 200 settlements in state '2', 4 rows of
// ACU and 8 of MCN for each.
void RunTest::expect_posted_once_and_whole(int lines) {
  const int n = company.settlements;
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), n);
  // The keys each posting was made under, once per settlement.
  EXPECT_EQ(number("SELECT COUNT(DISTINCT CNSLQE) FROM LQEMOV WHERE CLASE = 'K'"), n);
  // Rows per settlement, the same for every one: each kind of row written once.
  const auto per_settlement = [&](const char* table, double expected) {
    const std::string groups =
        fmt::format("(SELECT CNSLQE, COUNT(*) AS C FROM {} GROUP BY CNSLQE) G", table);
    const double least = number("SELECT MIN(C) FROM " + groups);
    // A group has at least one row, so a least count above 0 means the table is in use and all n
    // settlements must appear in it; otherwise no group is expected.
    EXPECT_EQ(number("SELECT COUNT(*) FROM " + groups), least > 0 ? n : 0) << table;
    EXPECT_EQ(number("SELECT MAX(C) FROM " + groups), least) << table;
    if (expected >= 0) EXPECT_EQ(least, expected) << table;
  };
  // A line accumulates once and posts a debit and a credit.
  per_settlement("ACU", lines);
  per_settlement("MCN", lines < 0 ? -1 : 2 * lines);
  per_settlement("LQEMOV", -1);
  // When lines is -1 the checks above set no number of rows, so the journal is required to hold
  // some.
  EXPECT_GT(number("SELECT COUNT(*) FROM MCN"), 0);
  for (const char* table : {"EMR", "MEFT", "NVS"}) {
    EXPECT_EQ(number(fmt::format("SELECT COUNT(*) FROM {}", table)), n) << table;
    EXPECT_EQ(number(fmt::format("SELECT COUNT(DISTINCT EMPLEADO) FROM {}", table)), n) << table;
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), n);
  // Debits add and the rest subtract, so a balanced settlement sums to 0. The margin of 0.005
  // absorbs rounding but still catches a cent: 100.00 against 100.01 is counted.
  EXPECT_EQ(number("SELECT COUNT(*) FROM (SELECT CNSLQE FROM MCN GROUP BY CNSLQE HAVING "
                   "ABS(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE -VALOR END)) > 0.005) G"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM BLQP"), 0);
}

}  // namespace reliability
