// The step context of each run: how a failed statement and a failed table call are told,
// whether a refusal refuses the run, and which switch the traced lines follow.
#include "settlement/step_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/lqe.h"
#include "support/db_fixture.h"

namespace {

struct Lines : run::Log {
  std::vector<std::string> lines;
  void line(std::string_view t) override { lines.emplace_back(t); }
};

// A run whose traced lines follow a debug setting of its own, as the posting's and the
// reversal's do.
struct DebugRun : settlement::StepContext {
  using StepContext::StepContext;
  bool tracing() const override { return debug; }
  bool debug = false;
};

class StepContextTest : public dbtest::DbTest {};

TEST_F(StepContextTest, EachRunTellsFailuresAndRefusalsItsOwnWay) {
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    const settlement::StepRules* rules;
    const char* sql_line;   // how the failed statement's line opens
    const char* call_line;  // how the failed table call's line opens
    bool refuses_run;
  };
  const Case cases[] = {
      {"posting", &settlement::kRunRules, " error ", " error ", false},
      {"reversal", &settlement::kReversalRules, " ERROR ", " ERROR ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines log;
    run::Context ctx("KLLD:PRUEBA", run::Mode::Web, log);
    settlement::StepContext steps(ctx, *c.rules);
    db::Table<LQERecord> t;
    EXPECT_FALSE(steps.sql(t, "SELECT NO_HAY FROM LQE"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind(c.sql_line, 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("SELECT NO_HAY FROM LQE"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(steps.failed_call(t, "LQE 7"));
    EXPECT_EQ(steps.last_line().rfind(c.call_line, 0), 0u) << steps.last_line();
    EXPECT_NE(steps.last_line().find("LQE 7"), std::string::npos);

    EXPECT_FALSE(steps.refuse("  NO SE PUEDE  ", "NO SE PUEDE", "REVISE"));
    EXPECT_EQ(log.lines.back(), "  NO SE PUEDE  ");
    EXPECT_EQ(ctx.result().outcome,
              c.refuses_run ? run::Outcome::Refused : run::Outcome::Completed);
    if (c.refuses_run) EXPECT_EQ(ctx.result().reasons, std::vector<std::string>{"NO SE PUEDE"});
  }
}

TEST_F(StepContextTest, TracedLinesFollowTheRunsSwitch) {
  if (IsSkipped()) return;
  Lines log;
  run::Context ctx("KLLD:PRUEBA", run::Mode::Web, log);
  DebugRun r(ctx, settlement::kReversalRules);
  ctx.trace = true;  // the context's switch is not the run's
  int built = 0;
  r.traced([&] { return std::to_string(++built); });
  EXPECT_EQ(built, 0);
  r.debug = true;
  ctx.trace = false;
  r.traced([&] { return std::to_string(++built); });
  r.traced("uno");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1", "uno"}));
  // Traced lines are not what a failure said about itself.
  EXPECT_TRUE(r.last_line().empty());

  settlement::StepContext plain(ctx, settlement::kRunRules);
  plain.traced("fuera");
  ctx.trace = true;
  plain.traced("dentro");
  EXPECT_EQ(log.lines.back(), "dentro");
  EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
