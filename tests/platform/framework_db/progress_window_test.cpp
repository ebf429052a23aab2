// The progress window over a process: the thermometer and the percentage follow the rows, the
// user string shows what the run puts there, and "Cancel" stops the process at its next turn.
#include <gtest/gtest.h>

#include "platform/db/view.h"
#include "platform/framework/process.h"
#include "platform/framework/progress_window.h"
#include "proof_fixture.h"
#include "test_tables.h"

namespace proof {
namespace {

using fw::Level;

struct Walk : fw::ProcessClass {
  fw::ProgressWindow* progress = nullptr;
  long long press_at = 0;  // the user presses "Cancel" while this row is taken
  Level TakeRecord() override {
    const long long n = RecordsProcessed() + 1;
    if (n % 50 == 0) progress->SetUserString("Fila " + std::to_string(n));
    if (n == press_at) ui::deliver(progress->Window(), ui::Input::press("?Progress:Cancel"));
    return Level::Benign;
  }
};

struct Outcome {
  Level level = Level::Program;
  long long rows = 0;
  bool cancelled = false;
  std::string caption;
  ui::Rect rect;
};

Outcome walk(long long press_at) {
  Outcome out;
  fw::ProgressWindow progress;
  Walk p;
  p.progress = &progress;
  p.press_at = press_at;
  db::View view(TLN);
  view.set_order(TLN.TLNLLAVE0);
  p.Init(view);
  progress.Attach(p);
  progress.Open();
  out.level = p.Run();
  out.rows = p.RecordsProcessed();
  out.cancelled = progress.Cancelled();
  out.caption = progress.Window().caption();
  out.rect = progress.Window().rect();
  progress.Kill();
  return out;
}

TEST_F(ProofTest, TheProgressWindowFollowsItsProcessToTheEnd) {
  for (int i = 0; i < 250; ++i) add_line(1, "E1", "0010", 1);
  script.window("Generando Reportes...");  // it takes no input: the process runs under it
  Outcome out;
  on_thread([&] { out = walk(0); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(out.level, Level::Benign);
  EXPECT_EQ(out.rows, 250);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(out.caption, "Generando Reportes...");
  EXPECT_EQ(out.rect.w, 142);
  EXPECT_EQ(out.rect.h, 59);
  const auto pct = script.shown("Generando Reportes...", "?Progress:PctText");
  ASSERT_FALSE(pct.empty());
  EXPECT_EQ(pct.front(), "0 %");
  EXPECT_EQ(pct.back(), "100 %");
  EXPECT_EQ(script.last_shown("Generando Reportes...", "?Progress:Thermometer"), "100");
  EXPECT_EQ(
      script.shown("Generando Reportes...", "?Progress:UserString"),
      (std::vector<std::string>{"", "Fila 50", "Fila 100", "Fila 150", "Fila 200", "Fila 250"}));
}

TEST_F(ProofTest, CancelStopsTheProcessAtItsNextTurn) {
  for (int i = 0; i < 400; ++i) add_line(1, "E1", "0010", 1);
  script.window("Generando Reportes...");
  Outcome out;
  on_thread([&] { out = walk(130); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(out.level, Level::Cancel);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.rows, 200);  // pressed at row 130, seen at the turn after row 200
  EXPECT_EQ(script.last_shown("Generando Reportes...", "?Progress:PctText"), "50 %");
  EXPECT_EQ(script.last_shown("Generando Reportes...", "?Progress:UserString"), "Fila 200");
}

}  // namespace
}  // namespace proof
