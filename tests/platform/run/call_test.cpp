#include "platform/run/call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/proc/registry.h"

namespace {

struct Lines : run::Log {
  std::vector<std::string> lines;
  void line(std::string_view t) override { lines.emplace_back(t); }
};

Lines& log() {
  static Lines l;
  return l;
}

// A run that fails when its argument says so, with an inner run of its own that completes.
void posting_run(const std::string& arg) {
  run::Context ctx("TST:POSTING", run::Mode::Web, log());
  { run::Context inner("TST:INNER", run::Mode::Web, log()); }
  if (arg == "fail") ctx.fail("Liquidacion 7 no contabilizada");
}

TEST(RunCall, TheCallerGetsTheCalledRunsResult) {
  static const bool registered = proc::register_procedure("TST:POSTING", posting_run) &&
                                 proc::register_procedure("TST:NORUN", [](const std::string&) {});
  ASSERT_TRUE(registered);

  EXPECT_TRUE(run::call("tst:posting").ok());

  const run::Result failed = run::call("TST:POSTING", "fail");
  EXPECT_EQ(failed.process, "TST:POSTING");
  EXPECT_EQ(failed.outcome, run::Outcome::Failed);
  EXPECT_EQ(failed.reasons, std::vector<std::string>{"Liquidacion 7 no contabilizada"});

  // Neither a missing procedure nor one that reports nothing passes for success.
  const run::Result missing = run::call("TST:NADA");
  EXPECT_EQ(missing.outcome, run::Outcome::Failed);
  EXPECT_EQ(missing.reasons,
            std::vector<std::string>{"El procedimiento TST:NADA no esta disponible"});
  const run::Result silent = run::call("TST:NORUN");
  EXPECT_EQ(silent.outcome, run::Outcome::Failed);
  EXPECT_EQ(silent.reasons,
            std::vector<std::string>{"El procedimiento TST:NORUN no informo su resultado"});

  // Inside a run of its own, the caller's result stays its own.
  {
    run::Context outer("TST:AUTH", run::Mode::Web, log());
    EXPECT_FALSE(run::call("TST:POSTING", "fail").ok());
    EXPECT_TRUE(outer.result().ok());
    EXPECT_EQ(run::current(), &outer);
  }
  EXPECT_EQ(run::last_result()->process, "TST:AUTH");
}

}  // namespace
