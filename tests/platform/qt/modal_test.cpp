// Modal windows per thread: a window opened over another of its procedure blocks that one
// only; the windows of another procedure, modal or not, stay usable.
#include <QPushButton>
#include <QWindow>

#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

// A browse that opens its form over itself at once; the form closes on its OK.
void browse_and_form(const std::string& name, qttest::Events& events) {
  ui::Window browse(name + "1", name + " browse");
  browse.add(ControlKind::Button, "?Browse", "Lista");
  browse.open();
  while (auto ev = browse.accept()) {
    events.add(*ev);
    if (ev->kind != EventKind::OpenWindow) continue;
    ui::Window form(name + "2", name + " form");
    form.add(ControlKind::Button, "?Mark", "Marcar");
    form.add(ControlKind::Button, "?Form", "Aceptar");
    form.open();
    while (auto fe = form.accept()) {
      events.add(*fe);
      if (fe->is(EventKind::Accepted, "?Form")) form.close();
    }
  }
}

// A click as the window system delivers it, so that a window blocked by a modal one misses it.
void system_click(QWidget* button) {
  QWidget* top = button->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(top, button->rect().center()));
}

}  // namespace

TEST_F(QtTest, AModalWindowBlocksOnlyTheWindowsOfItsOwnProcedure) {
  qttest::Events a_events, b_events;
  qttest::EndProcedures end;
  int a = proc::start([&] { browse_and_form("A", a_events); });
  QWidget* a2 = wait_window("A2");
  ASSERT_NE(a2, nullptr);
  int b = proc::start([&] { browse_and_form("B", b_events); });
  QWidget* b2 = wait_window("B2");
  ASSERT_NE(b2, nullptr);
  QWidget* a1 = qt.find_window("A1");
  QWidget* b1 = qt.find_window("B1");
  ASSERT_TRUE(a1 && b1);
  EXPECT_EQ(a2->windowModality(), Qt::WindowModal);
  EXPECT_EQ(a2->parentWidget(), a1);
  EXPECT_EQ(b2->parentWidget(), b1);
  for (QWidget* w : {a1, a2, b1, b2}) ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

  // Both forms take clicks at once; the browses under them take none.
  system_click(control<QPushButton>(a1, "?Browse"));
  system_click(control<QPushButton>(b1, "?Browse"));
  system_click(control<QPushButton>(a2, "?Mark"));
  system_click(control<QPushButton>(b2, "?Mark"));
  ASSERT_TRUE(a_events.wait(EventKind::Accepted, "?Mark")) << a_events.text();
  ASSERT_TRUE(b_events.wait(EventKind::Accepted, "?Mark")) << b_events.text();
  system_click(control<QPushButton>(b2, "?Form"));
  ASSERT_TRUE(b_events.wait(EventKind::Accepted, "?Form")) << b_events.text();
  QTest::qWait(50);
  EXPECT_EQ(a_events.count(EventKind::Accepted, "?Browse"), 0) << a_events.text();
  EXPECT_EQ(b_events.count(EventKind::Accepted, "?Browse"), 0) << b_events.text();

  // B's form has closed: B's browse takes clicks again, while A's form still blocks A's.
  ASSERT_TRUE(QTest::qWaitFor([&] { return qt.find_window("B2") == nullptr; }, 5000));
  system_click(control<QPushButton>(b1, "?Browse"));
  ASSERT_TRUE(b_events.wait(EventKind::Accepted, "?Browse")) << b_events.text();
  system_click(control<QPushButton>(a1, "?Browse"));
  system_click(control<QPushButton>(a2, "?Form"));
  ASSERT_TRUE(a_events.wait(EventKind::Accepted, "?Form")) << a_events.text();
  ASSERT_TRUE(QTest::qWaitFor([&] { return qt.find_window("A2") == nullptr; }, 5000));
  EXPECT_EQ(a_events.count(EventKind::Accepted, "?Browse"), 0) << a_events.text();
  system_click(control<QPushButton>(a1, "?Browse"));
  ASSERT_TRUE(a_events.wait(EventKind::Accepted, "?Browse")) << a_events.text();

  for (const auto& s : a_events.all()) EXPECT_EQ(s.thread, a);
  for (const auto& s : b_events.all()) EXPECT_EQ(s.thread, b);
  a1->close();
  b1->close();
  ASSERT_TRUE(finish(a));
  ASSERT_TRUE(finish(b));
}
