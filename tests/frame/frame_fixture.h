#pragma once
// What the frame's tests share: a database with users and rights, the framework globals of a
// logged-in user, a script display for the test's threads, and a way to run a procedure on a
// thread of its own as the menu tree would.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "frame/frame.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/user_settings.h"

namespace frametest {

inline constexpr const char* kApp = "NOMINA";

class FrameTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = kApp;
    ZEF.GRUPO = "NOMINA";
    ZEF.CNFOPCION = "5.1";
    ZEF.PROCESO = "";
    ZEF.PROCESO_WEB = "";
    user("ANA", "NOMINA");
    frame::register_procedures();
  }

  static void user(const char* code, const char* group) {
    ZUSU.clear();
    ZUSU.USUARIO = code;
    ZUSU.NOMBRE = code;
    ZUSU.GRUPO = group;
    ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  }

  // A rights row of ANA (or user) for the procedure.
  static void grant(const char* procedure, int adi = 1, int mod = 1, int bor = 1, int ver = 1,
                    const char* who = "ANA") {
    testsupport::grant(kApp, procedure, adi, mod, bor, ver, who);
  }

  // Runs fn on a thread of its own with the script as its display, and waits for it.
  template <class F>
  void run(F fn) {
    ui::ScopedDisplay on(script());
    const int t = proc::start(fn);
    ASSERT_NE(t, 0);
    ASSERT_TRUE(proc::join(t, std::chrono::seconds(20)));
  }

  ui::ScriptDisplay& script() { return *script_; }
  void new_script() { script_ = std::make_unique<ui::ScriptDisplay>(); }

 private:
  std::unique_ptr<ui::ScriptDisplay> script_ = std::make_unique<ui::ScriptDisplay>();
};

}  // namespace frametest
