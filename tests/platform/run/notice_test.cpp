/*
 * Checks that success_notice() shows its box and returns true for a clean desktop run, and returns
 * false without a box after a refusal, after a failure or in web mode.
 */
#include <gtest/gtest.h>

#include "platform/run/run_context.h"
#include "platform/ui/script_display.h"

namespace {

struct Quiet : run::Log {
  void line(std::string_view) override {}
};

// "Fin Liquidacion " is shown after a run that ended well and after no other.
TEST(SuccessNotice, OnlyForARunThatSucceeded) {
  ui::ScriptDisplay script;
  script.answer("Fin Liquidacion", ui::Ok);
  ui::ScopedDisplay on(script);
  Quiet log;
  const run::Box fin{"Fin Liquidacion ", "Atencion"};
  run::Context good("PS031d", run::Mode::Desktop, log);
  EXPECT_TRUE(good.success_notice(fin));
  run::Context refused("PS031d", run::Mode::Desktop, log);
  refused.refuse("No hay empleados para esa Clasificacion");
  EXPECT_FALSE(refused.success_notice(fin));
  run::Context failed("PS031d", run::Mode::Desktop, log);
  failed.fail("Error");
  EXPECT_FALSE(failed.success_notice(fin));
  run::Context web("OLQDEF", run::Mode::Web, log);
  EXPECT_FALSE(web.success_notice(fin));
  // All four runs were handed the same box, so a count of one means that only the good run showed
  // it.
  EXPECT_EQ(script.messages().size(), 1u) << script.report();
}

}  // namespace
