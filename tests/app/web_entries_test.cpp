// `klld web` as the suite's web process calls it, on the demo company: only the web entries
// run, each refuses a caller without the right before it reads or writes anything, a run log
// that cannot be written fails the run, and processes that start together all run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Web {
  std::string procedure;
  int code = -1;
  std::string err;
  std::string log;
};

class WebEntries : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    std::ostringstream out, err;
    ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
    std::string name = (fs::temp_directory_path() / "klld-web-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    setenv("KLLD_DB", dbtest::test_url().c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  // `klld web procedure 'request'` for each pair, all started at once; each with its own run
  // log unless run_log names one. A run that waits longer than a minute is stopped (a window
  // waiting for a display).
  std::vector<Web> web_together(const std::vector<std::pair<std::string, std::string>>& runs,
                                const std::string& run_log = {}) {
    ++batch_;
    std::string script = "cd '" + folder_.string() + "'\n";
    for (size_t i = 0; i < runs.size(); ++i) {
      const fs::path log =
          run_log.empty() ? folder_ / fmt::format("RRU-{}-{}.TXT", batch_, i) : fs::path(run_log);
      script += fmt::format(
          "( KLLD_RUNLOG='{}' timeout 60 '{}' web '{}' '{}' >/dev/null 2>err-{}-{}.txt; "
          "echo $? >code-{}-{}.txt ) &\n",
          log.string(), KLLD_BINARY, runs[i].first, runs[i].second, batch_, i, batch_, i);
    }
    script += "wait\n";
    const fs::path file = folder_ / "runs.sh";
    std::ofstream(file) << script;
    std::system(("sh '" + file.string() + "'").c_str());
    std::vector<Web> out;
    for (size_t i = 0; i < runs.size(); ++i) {
      Web w;
      w.procedure = runs[i].first;
      const std::string code =
          rt::trim(text_of(folder_ / fmt::format("code-{}-{}.txt", batch_, i)));
      w.code = code.empty() ? -1 : std::stoi(code);
      w.err = text_of(folder_ / fmt::format("err-{}-{}.txt", batch_, i));
      w.log = text_of(run_log.empty() ? folder_ / fmt::format("RRU-{}-{}.TXT", batch_, i)
                                      : fs::path(run_log));
      out.push_back(std::move(w));
    }
    return out;
  }
  Web web(const std::string& procedure, const std::string& request,
          const std::string& run_log = {}) {
    return web_together({{procedure, request}}, run_log).front();
  }

  // The rows of every table: a run that wrote nothing leaves them as they were.
  static std::map<std::string, double> rows() {
    std::map<std::string, double> out;
    for (const std::string& t : db::existing_tables())
      if (t.rfind("SQLITE_", 0) != 0) out[t] = db::scalar_number("SELECT COUNT(*) FROM " + t);
    return out;
  }

  static void run(const std::string& sql) { testsupport::exec(sql); }

  fs::path folder_;
  int batch_ = 0;
};

std::string all(const Web& w) {
  return w.procedure + " exit " + std::to_string(w.code) + "\n" + w.err + w.log;
}

// Every registered procedure that is not a web entry is refused at once, before it opens a
// window that would wait for ever for a display, and writes nothing.
TEST_F(WebEntries, AProcedureThatNeedsAWindowIsRefused) {
  if (IsSkipped()) return;
  app::register_procedures();
  std::vector<std::pair<std::string, std::string>> runs;
  for (const std::string& name : proc::procedure_names())
    if (proc::find_procedure(name)->reach != proc::Reach::Web) runs.emplace_back(name, "");
  for (const char* window : {"Klldm:TreeApp", "PS031d", "ps034", "Wnld:WinBorraLQD", "Wnld:BrwLqe"})
    EXPECT_NE(
        std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == window; }),
        runs.end())
        << window;
  const auto before = rows();
  for (const Web& w : web_together(runs)) {
    EXPECT_EQ(w.code, 2) << all(w);
    EXPECT_NE(w.err.find("necesita una ventana"), std::string::npos) << all(w);
  }
  EXPECT_EQ(rows(), before);
}

// A request refused by a right or by its own fields ends with 3 and writes no row: the right
// is checked before any setting is read (reading one adds it when it is missing).
TEST_F(WebEntries, ARefusedRequestWritesNothing) {
  if (IsSkipped()) return;
  const int cns =
      static_cast<int>(db::scalar_number("SELECT MIN(CNS) FROM LQE WHERE ESTADO = ' '"));
  const std::string settlement = fmt::format("{:08}", cns);
  struct Case {
    const char* name;
    std::vector<std::string> rights_removed;
    const char* procedure;
    std::string request;
    const char* log;
  };
  const Case cases[] = {
      {"compute without the right",
       {"OLQDEF"},
       "OLQDEF",
       "Particular  0" + fmt::format("{:010}", cns),
       "no tiene derecho a ejecutar OLQDEF"},
      {"authorise without the right",
       {"KLQD015"},
       "KLQD015",
       "Particular  00S       0 " + settlement,
       "no tiene derecho a ejecutar KLQD015"},
      {"post without the right",
       {"KLLD:CONTABILIZALQE"},
       "KLLD:CONTABILIZALQE",
       "",
       "no tiene derecho a ejecutar KLLD:CONTABILIZALQE"},
      {"reverse without the right",
       {"KLLD:DEVDEF"},
       "Wnld:WinLQEDev",
       "Particular  00082303" + settlement,
       "no tiene derecho a ejecutar KLLD:DEVDEF"},
      {"post a blank scope",
       {},
       "KLLD:CONTABILIZALQE",
       "",
       "Tipo de liquidacion '' no valido para contabilizar"},
      // 4294967297 is 2^32 + 1: read into 32 bits it would be settlement 1.
      {"a settlement number beyond 32 bits",
       {},
       "OLQDEF",
       "Particular  04294967297",
       "IN:CNSLQE (posiciones 14-23) tiene 4294967297"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& p : c.rights_removed)
      run("DELETE FROM ZDER WHERE PROCEDIMIENTO = '" + p + "'");
    const auto before = rows();
    const Web w = web(c.procedure, c.request);
    EXPECT_EQ(w.code, 3) << all(w);
    EXPECT_NE(w.log.find(c.log), std::string::npos) << all(w);
    EXPECT_EQ(rows(), before);
    std::ostringstream out, err;
    ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  }
}

// A run log that cannot be written: the run does not start, ends with 1 and does not name
// the log as if it held the result.
TEST_F(WebEntries, AnUnwritableRunLogFailsTheRun) {
  if (IsSkipped()) return;
  const auto before = rows();
  const Web w =
      web("OLQDEF", "Particular  00000000001", (folder_ / "no-existe" / "RRU.TXT").string());
  EXPECT_EQ(w.code, 1) << all(w);
  EXPECT_NE(w.err.find("no se pudo escribir el registro del proceso"), std::string::npos) << all(w);
  EXPECT_EQ(w.err.find("terminó;"), std::string::npos) << all(w);
  EXPECT_EQ(rows(), before);
}

// Processes that start at the same moment all reach their procedure: a start only checks
// the stored procedures that "klld db init" installed.
TEST_F(WebEntries, ProcessesStartingTogetherAllRun) {
  if (IsSkipped()) return;
  const std::vector<std::pair<std::string, std::string>> runs(12, {"OLQDEF", "Nada"});
  for (const Web& w : web_together(runs)) {
    EXPECT_EQ(w.code, 3) << all(w);
    EXPECT_NE(w.log.find("Solicitud de OLQDEF rechazada"), std::string::npos) << all(w);
  }
}

// A database without the stored procedure of this version is refused at the start, naming
// the set-up that mends it; the set-up installs it again.
TEST_F(WebEntries, AStartChecksTheStoredProcedure) {
  if (IsSkipped() || !pg()) return;
  const char* signature =
      "PROC_CONTAB_MCN(text, text, text, text, text, text, text, text, text, text, text, text, "
      "text, text)";
  for (const std::string& change :
       {std::string("DROP PROCEDURE ") + signature,
        std::string("COMMENT ON PROCEDURE ") + signature + " IS 'KLLD 0'"}) {
    SCOPED_TRACE(change);
    ASSERT_EQ(db::execute_whole(change).code, db::kOk);
    const Web refused = web("OLQDEF", "Nada");
    EXPECT_EQ(refused.code, 2) << all(refused);
    EXPECT_NE(refused.err.find("PROC_CONTAB_MCN"), std::string::npos) << all(refused);
    EXPECT_NE(refused.err.find("ejecute klld db init"), std::string::npos) << all(refused);
    std::ostringstream out, err;
    ASSERT_EQ(app::db_init(dbtest::test_url(), false, out, err), 0) << err.str();
    EXPECT_EQ(web("OLQDEF", "Nada").code, 3);
  }
}

}  // namespace
