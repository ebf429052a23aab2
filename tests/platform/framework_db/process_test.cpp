// A process walks a view or a statement, keeps its progress and gives the window a turn
// every 100 rows.
#include <gtest/gtest.h>

#include "platform/framework/process.h"
#include "platform/framework/window_manager.h"
#include "platform/proc/mailbox.h"
#include "proof_fixture.h"
#include "test_tables.h"

namespace proof {
namespace {

using fw::Level;

// Adds up VALOR over the rows it is given, and can break off at a chosen row to show how a run
// ends early.
struct Sum : fw::ProcessClass {
  double sum = 0;
  long long stop_at = 0;  // TakeRecord answers Notify on that row
  Level TakeRecord() override {
    // RecordsProcessed still excludes the current row, hence the + 1: with stop_at 10, nine rows
    // are summed and the tenth is refused. Zero turns the stop off.
    if (stop_at && RecordsProcessed() + 1 == stop_at) return Level::Notify;
    sum += TLN.VALOR;
    return Level::Benign;
  }
};

// A window that runs the process inside its own button handler, so its events can be handled in
// the middle of the run.
struct Runner : fw::WindowManager {
  Runner() : WindowManager("TPRC", "Proceso de Prueba") {
    Window().add(ui::ControlKind::Button, "?RUN", "Procesar");
    Window().add(ui::ControlKind::Progress, "?PROGRESS");
    Window().add(ui::ControlKind::Button, "?CLOSE", "Salir");
  }
  Level Init() override {
    if (Level l = WindowManager::Init(); l != Level::Benign) return l;
    CancelControl = "?CLOSE";
    return Open();
  }
  Level TakeEvent() override {
    // running is set only while p.Run() is in progress, so turn_at records how many rows were done
    // when the posted event got through.
    if (Event().user(2000) && running) turn_at = running->RecordsProcessed();
    return WindowManager::TakeEvent();
  }
  Level TakeAccepted() override {
    if (Accepted("?RUN")) {
      db::View view(TLN);
      view.set_order(TLN.TLNLLAVE0);
      view.set_filter("VALOR > 0");
      Sum p;
      running = &p;
      p.Init(view, this);
      p.SetProgress(&Window()["?PROGRESS"]);
      // This second target receives the percentages as numbers, so the test can check each step.
      p.SetProgress([this](int percent) { steps.push_back(percent); });
      proc::post(proc::thread_number(), 2000);  // waits for the process's turn
      result = p.Run();
      // p is local to this block, so the pointer must be dropped before p goes away.
      running = nullptr;
      sum = p.sum;
      return Level::Benign;
    }
    return WindowManager::TakeAccepted();
  }
  Sum* running = nullptr;
  long long turn_at = -1;
  std::vector<int> steps;
  Level result = Level::Program;
  double sum = 0;
};

// The 250 lines of value 1 pass the filter and sum to 250, while the ten zero lines would distort
// the row count if they got in. Results are copied out of the Runner because it lives only inside
// the thread's function.
TEST_F(ProofTest, AProcessWalksAViewWithProgressAndTurns) {
  for (int i = 0; i < 250; ++i) add_line(1, "E1", "0010", 1);
  for (int i = 0; i < 10; ++i) add_line(1, "E1", "0020", 0);  // outside the filter
  script.window("TPRC").press("?RUN").expect("?PROGRESS", "100").press("?CLOSE");
  // Starts at a value the test does not expect, so a run that never happened cannot pass.
  Level result = Level::Program;
  double sum = 0;
  long long turn_at = 0;
  std::vector<int> steps;
  on_thread([&] {
    Runner r;
    r.Run();
    result = r.result;
    sum = r.sum;
    turn_at = r.turn_at;
    steps = r.steps;
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(result, Level::Benign);
  EXPECT_DOUBLE_EQ(sum, 250);
  EXPECT_EQ(turn_at, 100);  // the event waited for the first turn
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  // 0 to 100 makes 101 values; with 250 rows each row moves the progress by less than one percent,
  // so none is skipped.
  EXPECT_EQ(steps.size(), 101u);  // each percent once
}

TEST_F(ProofTest, AProcessOverAStatementStopsWhereItsRecordStepSays) {
  for (int i = 0; i < 30; ++i) add_line(1, "E1", "0010", 2);
  struct Outcome {
    Level level;
    long long rows;
    double sum;
    int percent;
    std::string driver;
  };
  std::vector<Outcome> got;
  on_thread([&] {
    // Each run gets a new Sum, so no count or total carries over.
    auto run = [&](const std::string& statement, long long stop_at) {
      Sum p;
      p.stop_at = stop_at;
      p.Init(TLN, statement);
      // The total is given by hand here, and it is what 30 rows are measured against to reach 100
      // percent.
      p.SetTotal(30);
      const Level l = p.Run();
      got.push_back({l, p.RecordsProcessed(), p.sum, p.Percent(), p.Status().driver});
    };
    run("SELECT * FROM TLN ORDER BY CNS", 0);
    run("SELECT * FROM TLN ORDER BY CNS", 10);
    run("SELECT * FROM TLN WHERE NO_SUCH_COLUMN = 1", 0);
  });
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].level, Level::Benign);
  EXPECT_EQ(got[0].rows, 30);
  EXPECT_DOUBLE_EQ(got[0].sum, 60);
  EXPECT_EQ(got[0].percent, 100);
  EXPECT_EQ(got[1].level, Level::Notify);
  EXPECT_EQ(got[1].rows, 9);
  // Nine rows of 2; the row that answered Notify is neither summed nor counted.
  EXPECT_DOUBLE_EQ(got[1].sum, 18);
  EXPECT_EQ(got[2].level, Level::Fatal);  // a refused statement is no empty walk
  EXPECT_FALSE(got[2].driver.empty());
}

}  // namespace
}  // namespace proof
