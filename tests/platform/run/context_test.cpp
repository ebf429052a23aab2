/*
 * Exercises run::Context with scripted displays, a recording log and a small table. The mode
 * decides whether a notice becomes a box or a log line, item() wraps each piece of work in a
 * transaction, and the outcome is published through last_result() when the context is destroyed.
 * For that reason the tests put contexts in inner blocks and read the result after them. Where
 * boxes can appear, a ScopedDisplay is installed before the context is created.
 */
#include "platform/run/run_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/db/table.h"
#include "platform/proc/thread.h"
#include "platform/ui/run_log_display.h"
#include "platform/ui/script_display.h"
#include "support/db_fixture.h"

KLLD_RECORD_BEGIN(TRN)
KLLD_CSTRING(CODIGO, 11)
KLLD_LONG(N)
KLLD_KEY(TRNLLAVE, true, "CODIGO")
KLLD_RECORD_END(TRN)
KLLD_TABLE_DEFINE(TRN)

namespace {

struct Lines : run::Log {
  std::vector<std::string> lines;
  void line(std::string_view t) override { lines.emplace_back(t); }
};

// The record buffer is shared by all calls, so it is cleared before the new code is set.
bool add_row(const char* code) {
  TRN.clear();
  TRN.CODIGO = code;
  return TRN.add();
}

// The row goes in before the stop box, so there is something to roll back. The final true reports
// success, so an item that still comes back false was failed by the stop box and not by this
// function's own result.
bool stop_in_the_middle(const char* code) {
  if (!add_row(code)) return false;
  ui::stop("Error de la base de datos", "UPDATE TRN SET N = 1");
  return true;
}

long long rows() {
  return static_cast<long long>(db::scalar_number("SELECT COUNT(*) FROM TRN"));
}

class RunContext : public dbtest::DbTest {};

TEST_F(RunContext, DesktopShowsBoxesWebWritesLines) {
  ui::ScriptDisplay script;
  script.answer("No hay Parámetros", ui::No);
  ui::ScopedDisplay on(script);
  Lines desk_log, web_log;
  const run::Box box{"No hay Parámetros de Retención en la Fuente definidos - Continua?", "",
                     ui::Icon::Question, ui::Ok | ui::No};
  {
    run::Context desk("OLQDEF", run::Mode::Desktop, desk_log);
    // The desktop box returns the scripted No, while the web run below gets Ok without asking
    // anyone.
    EXPECT_EQ(desk.notify(box, "No hay Parámetros de Retención en la Fuente definidos"), ui::No);
    desk.report({"Diligencie", "REVISE"}, "Diligencie parametros de Seguridad Social");
  }
  script.answer("Diligencie", ui::Ok);
  {
    run::Context web("OLQDEF", run::Mode::Web, web_log);
    EXPECT_EQ(web.notify(box, "No hay Parámetros de Retención en la Fuente definidos"), ui::Ok);
    web.report({"Diligencie", "REVISE"}, "Diligencie parametros de Seguridad Social");
  }
  // On the desktop notify() leaves no log line, whereas report() writes one in both modes.
  EXPECT_EQ(desk_log.lines, std::vector<std::string>{"Diligencie parametros de Seguridad Social"});
  EXPECT_EQ(web_log.lines,
            (std::vector<std::string>{"No hay Parámetros de Retención en la Fuente definidos",
                                      "Diligencie parametros de Seguridad Social"}));
  // Both boxes come from the desktop run; a box from the web run would make three.
  ASSERT_EQ(script.messages().size(), 2u) << script.report();
  EXPECT_EQ(script.messages()[0].request.icon, ui::Icon::Question);
}

TEST_F(RunContext, ResultReachesTheCallerAfterTheRun) {
  Lines log;
  // Earlier runs in this process may have left a result, and the check below must not pass on a
  // stale one.
  run::clear_last_result();
  { run::Context ok("KLQD015", run::Mode::Web, log); }
  EXPECT_TRUE(run::last_result()->ok());
  {
    run::Context c("KLQD015", run::Mode::Web, log);
    c.refuse("Liquidación debe aplazarse primero, Revise");
    c.fail("EN VALIDARETIRO EMPLEADO E1 no encontrado");
    c.refuse("otra");
  }
  // Copied, because the next context in this test replaces the last result.
  const run::Result r = *run::last_result();
  EXPECT_EQ(r.process, "KLQD015");
  EXPECT_EQ(r.outcome, run::Outcome::Failed);  // a failure outweighs a refusal
  // The refusal after the failure is still recorded as a reason, but does not lower the outcome.
  EXPECT_EQ(r.reasons.size(), 3u);
  try {
    run::Context c("KLLD:DEVDEF", run::Mode::Web, log);
    // The exception destroys the context while unwinding. Neither fail() nor refuse() was called,
    // yet a run left this way must count as failed.
    throw proc::Stop("fin");
  } catch (const proc::Stop&) {
  }
  EXPECT_EQ(run::last_result()->outcome, run::Outcome::Failed);
  EXPECT_EQ(run::current(), nullptr);
}

TEST_F(RunContext, TraceAndStatementBuffer) {
  Lines log;
  run::Context c("KLQD015", run::Mode::Web, log);
  bool built = false;
  c.traced("no");
  c.traced([&] {
    built = true;
    return std::string("no");
  });
  EXPECT_FALSE(built);  // a line left out is never built
  c.trace = true;
  c.traced("si");
  c.traced([] { return std::string("si") + " 2"; });
  // Five characters over the limit: the buffer cuts the statement instead of growing.
  c.set_statement(std::string(run::kStatementChars + 5, 'x'));
  EXPECT_EQ(c.statement().size(), run::kStatementChars);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"si", "si 2"}));
  c.set_today([] { return rt::date(3, 5, 2024); });
  c.set_clock([] { return rt::time_of(10, 0, 0); });
  EXPECT_EQ(c.today(), rt::date(3, 5, 2024));
  EXPECT_EQ(c.clock(), rt::time_of(10, 0, 0));
}

// Each item is one transaction: kept when it succeeds, rolled back when it fails or a stop box
// ends it; the run goes on with the next item.
TEST_F(RunContext, ItemsCommitOrRollBackWhole) {
  ui::ScriptDisplay script;
  script.stop_answer("Error de la base", ui::StopChoice::GoOn);
  ui::ScopedDisplay on(script);
  Lines log;
  run::Context c("KLLD:CONTABILIZALQE", run::Mode::Desktop, log);
  EXPECT_TRUE(c.item([] { return add_row("A"); }));
  // add_row() runs before the && false, so B is really inserted and then has to be rolled back.
  EXPECT_FALSE(c.item([] { return add_row("B") && false; }));
  EXPECT_FALSE(c.item([] { return stop_in_the_middle("C"); }));
  EXPECT_TRUE(c.item([] { return add_row("D"); }));
  // A and D remain. D also shows that an item works normally after a rollback.
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(c.result().outcome, run::Outcome::Failed);
  // B returned false without giving a reason, so the single one is C's: the box text and its
  // statement joined by a blank.
  ASSERT_EQ(c.result().reasons.size(), 1u);
  EXPECT_EQ(c.result().reasons[0], "Error de la base de datos UPDATE TRN SET N = 1");
  EXPECT_EQ(script.stops().size(), 1u);
}

// Web and headless runs never wait at a stop box: the item ends as failed at once.
TEST_F(RunContext, StopBoxInWebModeNeverWaits) {
  std::vector<std::string> written;
  ui::RunLogDisplay web([&](std::string l) { written.push_back(l); });
  ui::ScopedDisplay on(web);
  Lines log;
  run::Context c("KLLD:DEVDEF", run::Mode::Web, log);
  EXPECT_FALSE(c.item([] { return stop_in_the_middle("W"); }));
  EXPECT_TRUE(c.item([] { return add_row("X"); }));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(written, std::vector<std::string>{"Error de la base de datos UPDATE TRN SET N = 1"});
}

// Ending the program from the stop box ends the run, not just the item.
TEST_F(RunContext, EndingTheProgramEndsTheRun) {
  ui::ScriptDisplay script;
  script.stop_answer("Error de la base", ui::StopChoice::EndProgram);
  ui::ScopedDisplay on(script);
  Lines log;
  run::clear_last_result();
  // The exception passes through the context's block, so its destructor has already published the
  // result when the checks below read it.
  EXPECT_THROW(
      {
        run::Context c("KLQD015", run::Mode::Desktop, log);
        c.item([] { return stop_in_the_middle("P"); });
      },
      ui::Stopped);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(run::last_result()->outcome, run::Outcome::Failed);
}

}  // namespace
