// The deferred road on the demo company, from the menu tree: the node opens the browse on the
// demo's deferred settlement, "Autorizar" authorises it, and it leaves the list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "deferred_fixture.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/script_opener.h"

namespace deferredtest {
namespace {

using namespace std::chrono_literals;

// Runs the menu tree under a script and checks both what the windows showed and the ESTADO stored
// in the database. SetUp pins the date, points the run log at a directory named by process id,
// prepares the database and signs in before it registers the procedures. The test queues the steps
// of three windows first, then starts the tree on its own thread and waits before it reads the
// results.
class Demo : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    rt::fix_today(rt::date(4, 30, 2026));
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                      ("klld_deferred_demo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    suite::set_run_log_file((dir / "RRU.TXT").string());
    RRU.name(suite::run_log_file());
    std::ostringstream out, err;
    // A failed ASSERT returns from SetUp at once, so the sign-in is not tried on a database that
    // could not be prepared.
    ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
    std::ostringstream why;
    ASSERT_TRUE(app::sign_in(app::os_login(), why)) << why.str();
    register_procedures_once();
    app::register_procedures();  // the posting besides
  }
  void TearDown() override { rt::fix_today(0); }
  static std::string state_of(const char* employee) {
    return db::scalar(std::string("SELECT ESTADO FROM LQE WHERE EMPLEADO = '") + employee + "'")
        .value_or("");
  }
};

TEST_F(Demo, TheNodeOpensTheDeferredSettlementAndAutorizarTakesItOffTheList) {
  if (IsSkipped()) return;
  ASSERT_EQ(state_of("1021"), "X");
  std::vector<std::string> before, after;
  ui::ScriptDisplay script;
  script.window("TREEAPP")
      .press("?BUTTON7")
      .double_click("?LIST1", 8)  // "Autorización Liquidaciones Pagos Aplazados"
      .close();
  // The two reads stand on either side of the button that leads to KLLD057, so the second sees the
  // list after that window is done.
  script.window("KLLD056")
      .inspect([&](ui::Window& w) { before = column_of(w, "?LIST", 1); })
      .press("?BUTTON9")
      .inspect([&](ui::Window& w) { after = column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  script.window("KLLD057")
      .answer("Recuerde que antes de Autorizar", ui::Ok)
      .press("?BUTTON2")
      .answer("GENERANDO DOCUMENTO", ui::Ok);  // the demo posts when it authorises
  {
    testsupport::ScriptOpener opener(script);
    ui::ScopedDisplay on(script);
    const int t = proc::start([] { Klldm_TreeApp(); });
    // The tree is joined first, then the threads it started. The script's steps write to before
    // and after by reference, so both waits must end before those are read.
    ASSERT_TRUE(proc::join(t, 60s));
    ASSERT_TRUE(proc::join_all(60s));
  }
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(before, std::vector<std::string>{"1021"});
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(state_of("1021"), "2");
}

}  // namespace
}  // namespace deferredtest
