// The window resizer's anchors and the key step's percentages.
#include <gtest/gtest.h>

#include "platform/framework/resize.h"
#include "platform/framework/step.h"
#include "platform/ui/window.h"

TEST(WindowResize, AnchoredControlsFollowTheEdges) {
  ui::Window w("KLLDM", "Liquidaciones Definivas");
  w.at(0, 0, 240, 360);
  w.add(ui::ControlKind::Tree, "?LIST1").at(4, 80, 231, 271);
  w.add(ui::ControlKind::Button, "?BUTTON3").at(200, 10, 30, 14);
  w.add(ui::ControlKind::Button, "?BUTTON4").at(4, 60, 80, 14);
  fw::WindowResizeClass r;
  r.SetStrategy("?LIST1", fw::WindowResizeClass::Left | fw::WindowResizeClass::Top |
                              fw::WindowResizeClass::Right | fw::WindowResizeClass::Bottom);
  r.SetStrategy("?BUTTON3", fw::WindowResizeClass::Right | fw::WindowResizeClass::Top);
  // Init has to see the window at its design size, because the growth of 60 across and 40 down is
  // measured from there.
  r.Init(w);
  w.at(0, 0, 300, 400);
  r.Resize();
  auto rect = [&](const char* c) {
    ui::Rect x = w[c].state().rect;
    return std::vector<int>{*x.x, *x.y, *x.w, *x.h};
  };
  // Tied to all four edges, the list keeps its corner and stretches: 231 + 60 = 291 and 271 + 40 =
  // 311.
  EXPECT_EQ(rect("?LIST1"), (std::vector<int>{4, 80, 291, 311}));
  // Right without Left moves the button and keeps its width: 200 + 60 = 260.
  EXPECT_EQ(rect("?BUTTON3"), (std::vector<int>{260, 10, 30, 14}));
  EXPECT_EQ(rect("?BUTTON4"), (std::vector<int>{4, 60, 80, 14}));  // no strategy: stays
}

TEST(Step, PercentOfTheWayThroughAKey) {
  fw::StepClass n;
  n.Init(100, 300);
  EXPECT_EQ(n.GetPercentile(100), 0);
  // (250 - 100) / (300 - 100) is 75 percent; keys outside the range are held at 0 or 100.
  EXPECT_EQ(n.GetPercentile(250), 75);
  EXPECT_EQ(n.GetPercentile(999), 100);
  EXPECT_EQ(n.GetPercentile(-5), 0);
  fw::StepClass t;
  t.Init("A", "Z");
  EXPECT_EQ(t.GetPercentile("A"), 0);
  EXPECT_EQ(t.GetPercentile("Z"), 100);
  EXPECT_LT(t.GetPercentile("G"), t.GetPercentile("M"));
}
