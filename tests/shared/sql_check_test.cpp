/*
 * Checks what sql_check and sql_check_reversal log and show after a statement succeeds or fails.
 * Each table row builds a run context with its mode and trace setting, gives it a statement and a
 * status, and compares the captured log lines, stop box and clipboard. A scripted display answers
 * the box in place of a user. The last test repeats a failure inside an item scope, where the
 * check has to throw instead of returning.
 */
#include "shared/sql_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/proc/run_item.h"
#include "platform/ui/script_display.h"

namespace {

// The text arrives as a view, so each line is copied. Their order is kept because the error's line
// must come before the trace line.
struct Lines : run::Log {
  std::vector<std::string> lines;
  void line(std::string_view t) override { lines.emplace_back(t); }
};

db::Status failure() {
  db::Status s;
  s.code = db::kDriverError;
  s.text = "Error del servidor";
  s.driver = "no such column: X";
  return s;
}

struct Case {
  const char* name;
  bool reversal;
  run::Mode mode;
  bool failed;
  bool trace;
  std::vector<std::string> lines;
  const char* stop_text;  // null: no stop box
};

TEST(SqlCheck, BothChecksOnDesktopAndWeb) {
  const std::string st = "SELECT X FROM LQE";
  const Case cases[] = {
      {"ok, no trace", false, run::Mode::Desktop, false, false, {}, nullptr},
      {"ok, trace", false, run::Mode::Web, false, true, {st}, nullptr},
      {"desktop error, goes on",
       false,
       run::Mode::Desktop,
       true,
       true,
       {" Error Error del servidor - no such column: X - " + st, st},
       "Error del servidor - no such column: X - SELECT X FROM LQE"},
      {"web error",
       false,
       run::Mode::Web,
       true,
       false,
       {" error Error del servidor no such column: X " + st},
       nullptr},
      {"reversal desktop error",
       true,
       run::Mode::Desktop,
       true,
       false,
       {},
       "Error del servidor ERROR_SQL SELECT X FROM LQE no such column: X"},
      {"reversal web error, trace",
       true,
       run::Mode::Web,
       true,
       true,
       {" ERROR Error del servidor ERROR_SQL " + st + " no such column: X", " LOC:FILTRADO " + st},
       nullptr},
      {"reversal ok, trace",
       true,
       run::Mode::Desktop,
       false,
       true,
       {" LOC:FILTRADO " + st},
       nullptr},
  };
  for (const Case& c : cases) {
    ui::ScriptDisplay script;
    // The answer is set before the check runs, so a desktop stop box goes on and the trace line
    // written after it can be seen.
    script.stop_answer("Error del servidor", ui::StopChoice::GoOn);
    ui::ScopedDisplay on(script);
    Lines log;
    run::Context ctx("P", c.mode, log);
    ctx.trace = c.trace;
    // The added spaces show that the statement is clipped before use: no expected text has them.
    ctx.set_statement(st + "   ");
    const db::Status s = c.failed ? failure() : db::Status{};
    c.reversal ? shared::sql_check_reversal(ctx, s) : shared::sql_check(ctx, s);
    EXPECT_EQ(log.lines, c.lines) << c.name;
    if (c.stop_text) {
      ASSERT_EQ(script.stops().size(), 1u) << c.name;
      EXPECT_EQ(script.stops()[0].request.text, c.stop_text) << c.name;
    } else {
      EXPECT_TRUE(script.stops().empty()) << c.name;
    }
    // On the desktop a failed reversal statement is also put on the clipboard, once and in its
    // clipped form.
    if (c.reversal && c.failed && c.mode == run::Mode::Desktop) {
      EXPECT_EQ(script.clipboard_history(), std::vector<std::string>{st}) << c.name;
    }
  }
}

// Inside a settlement an SQL error ends the settlement in web mode too, after its line.
TEST(SqlCheck, AnErrorInsideAnItemEndsIt) {
  for (run::Mode mode : {run::Mode::Desktop, run::Mode::Web}) {
    ui::ScriptDisplay script;
    script.stop_answer("Error del servidor", ui::StopChoice::GoOn);
    ui::ScopedDisplay on(script);
    Lines log;
    run::Context ctx("P", mode, log);
    ctx.set_statement("UPDATE LQE SET X = 1");
    // While this object lives the run is inside an item. The box is answered with GoOn, yet the
    // check throws; in the table above, without a scope, the same failure returns normally.
    proc::ItemScope item;
    EXPECT_THROW(shared::sql_check(ctx, failure()), proc::ItemStopped);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

}  // namespace
