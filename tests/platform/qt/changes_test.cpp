// What a procedure changes in its open window reaches the widgets as it happens; events from
// other threads reach the procedure; the wait cursor and the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <atomic>
#include <optional>

#include "platform/qt/list_widget.h"
#include "platform/ui/message.h"
#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

// Codes the test posts as user events; each one makes the procedure's loop carry out one step on
// its own thread.
constexpr int kChange = 1024;
constexpr int kHide = 1025;
constexpr int kShow = 1026;
constexpr int kWaitOn = 1027;
constexpr int kWaitOff = 1028;
constexpr int kClipboard = 1029;

}  // namespace

// The test only posts codes and looks at widgets, while the procedure alone touches its window's
// model. A change shows up some time after the post, so each step waits for a visible sign before
// checking the rest.
TEST_F(QtTest, ChangesTheProcedureMakesReachTheWidgets) {
  qttest::Events events;
  std::string total = "0";
  std::string clipboard_read;
  std::atomic<int> proc_thread{0};
  qttest::EndProcedures end;
  int t = proc::start([&] {
    proc_thread = proc::thread_number();
    // Optional so that the wait cursor can outlast one turn of the loop: one event creates it and
    // a later one ends it.
    std::optional<ui::WaitCursor> wait;
    ui::Window w("KLLD054", "Liquidación Definitiva");
    w.add(ControlKind::Sheet, "?SHEET1");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?SHEET1");
    w.add(ControlKind::Tab, "?TAB2", "Liquidación").set_parent("?SHEET1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").set_parent("?TAB1");
    ui::ListFormat f;
    f.columns = {{"Concepto", 60, "@s10", ui::Align::Left, ui::Align::Left, false, false}};
    w.add(ControlKind::List, "?LIST:2").set_parent("?TAB2").set_format(f);
    w.add(ControlKind::String, "?LOC:VALOR_LIQ")
        .set_picture("@n-15.2")
        .use(total)
        .set_parent("?TAB2");
    w.add(ControlKind::Button, "?Insert", "&Insertar");
    w.add(ControlKind::Button, "?Close", "Salir");
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->user(kChange)) {
        w.set_caption("Liquidación Definitiva VERSION Ñ");
        // Only the variable bound with use() changes here; no control is told. The picture rounds
        // to two decimals and groups the thousands, giving -1,234,567.89.
        total = "-1234567.891";  // shown at the next turn, through the picture
        w["?Insert"].disable();
        w["?Close"].set_text("&Terminar");
        // Colours hold red in the lowest byte, so 0x0000FF is pure red, QColor(255, 0, 0), and not
        // blue.
        w["?LQE:EMPLEADO"].set_read_only(true).set_font_colour(0x0000FF).set_background(0xC0FFC0);
        w["?LIST:2"].add_row(ui::Row{{ui::Cell{"Sueldo", {}, 0}}, 1});
        w["?LIST:2"].add_row(ui::Row{{ui::Cell{"Prima", {}, 0}}, 1});
        // Rows count from 1, so this is "Prima", the second one added.
        w["?LIST:2"].set_selected(2);
        // Moves to the second tab before the first is hidden below, and before the list on it is
        // asked to show focus.
        w["?SHEET1"].set_selected(2);
        w.select("?LIST:2");
        w["?TAB1"].hide();
      } else if (ev->user(kHide)) {
        w.set_hidden(true);
      } else if (ev->user(kShow)) {
        w.set_hidden(false);
      } else if (ev->user(kWaitOn)) {
        wait.emplace();
      } else if (ev->user(kWaitOff)) {
        wait.reset();
      } else if (ev->user(kClipboard)) {
        ui::set_clipboard("SELECT * FROM LQE WHERE LQE.NOMBRE = 'Ñandú'");
        clipboard_read = ui::clipboard();
      }
    }
  });
  QWidget* view = wait_window("KLLD054");
  ASSERT_NE(view, nullptr);
  auto* tabs = control<QTabWidget>(view, "?SHEET1");
  auto* entry = control<QLineEdit>(view, "?LQE:EMPLEADO");
  auto* list =
      dynamic_cast<ui::qtview::ListWidget*>(ui::QtDisplay::control_widget(view, "?LIST:2"));
  auto* insert = control<QPushButton>(view, "?Insert");
  auto* close = control<QPushButton>(view, "?Close");
  auto* value = control<QLabel>(view, "?LOC:VALOR_LIQ");
  ASSERT_TRUE(tabs && entry && list && insert && close && value);
  EXPECT_EQ(tabs->currentIndex(), 0);
  // The initial "0" has already gone through the picture.
  EXPECT_EQ(value->text(), "0.00");

  post_user(t, kChange);
  // The bound value is shown at the turn after the direct changes, so once it appears the others
  // are checked without waiting.
  ASSERT_TRUE(QTest::qWaitFor([&] { return value->text() == "-1,234,567.89"; }, 5000))
      << value->text().toStdString();
  EXPECT_EQ(view->windowTitle(), QString::fromUtf8("Liquidación Definitiva VERSION Ñ"));
  EXPECT_FALSE(insert->isEnabled());
  EXPECT_EQ(close->text(), "&Terminar");
  EXPECT_TRUE(entry->isReadOnly());
  EXPECT_EQ(entry->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(entry->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(list->rows(), 2);
  EXPECT_EQ(list->current_row(), 2);
  // The model counts tabs from 1 and Qt from 0: selecting 2 gives index 1, and the hidden ?TAB1 is
  // index 0.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_FALSE(tabs->isTabVisible(0));
  EXPECT_TRUE(list->hasFocus());

  // Hidden by its procedure and shown again.
  post_user(t, kHide);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 5000));
  post_user(t, kShow);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
  // The same widget comes back, so pointers to it and its controls hold across hiding and showing.
  EXPECT_EQ(qt.find_window("KLLD054"), view);

  // A notification from another thread reaches the procedure with its code and parameter.
  proc::notify(t, 77, 1234567890123);
  ASSERT_TRUE(events.wait(EventKind::Notify)) << events.text();
  auto all = events.all();
  // Searches a copy of the log. The wait above has seen a notification, so the iterator does not
  // point at the end.
  auto notified = std::find_if(all.begin(), all.end(),
                               [](const auto& s) { return s.event.kind == EventKind::Notify; });
  EXPECT_EQ(notified->event.code, 77);
  // Too large for 32 bits, so a parameter narrowed on the way would show here.
  EXPECT_EQ(notified->event.param, 1234567890123);
  EXPECT_EQ(notified->thread, proc_thread.load());

  // The entry has a cursor shape of its own. It is kept to check that the end of the wait restores
  // that shape and does not leave the window's arrow.
  Qt::CursorShape own = entry->cursor().shape();
  post_user(t, kWaitOn);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->cursor().shape() == Qt::WaitCursor; }, 5000));
  EXPECT_EQ(entry->cursor().shape(), Qt::WaitCursor);
  post_user(t, kWaitOff);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->cursor().shape() == Qt::ArrowCursor; }, 5000));
  EXPECT_EQ(entry->cursor().shape(), own);

  post_user(t, kClipboard);
  // Sixth because five codes were posted before it: change, hide, show, wait on and wait off. The
  // event is logged before its branch runs, so its arrival does not yet mean the clipboard was
  // set.
  ASSERT_TRUE(events.wait(EventKind::User, {}, 6));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !clipboard_read.empty(); }, 5000));
  EXPECT_EQ(clipboard_read, "SELECT * FROM LQE WHERE LQE.NOMBRE = 'Ñandú'");
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("SELECT * FROM LQE WHERE LQE.NOMBRE = 'Ñandú'"));

  // The loop does not refuse the close, so accept() gives no further event and the procedure ends.
  view->close();
  ASSERT_TRUE(finish(t));
}

// A plain add() is enough after open(): the running loop builds the widget, and the new button
// sends events like the others.
TEST_F(QtTest, ControlsAddedToAnOpenWindowAreBuilt) {
  qttest::Events events;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD070", "Campos");
    w.add(ControlKind::Button, "?OK", "Aceptar");
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      // Every user event would add another ?Otro, so the test posts exactly one.
      if (ev->kind == EventKind::User) w.add(ControlKind::Button, "?Otro", "Otro");
      if (ev->is(EventKind::Accepted, "?Otro")) w.close();
    }
  });
  QWidget* view = wait_window("KLLD070");
  ASSERT_NE(view, nullptr);
  post_user(t, 1024);
  QPushButton* added = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (added = control<QPushButton>(view, "?Otro")) != nullptr; }, 5000));
  EXPECT_TRUE(added->isVisibleTo(view));
  QTest::mouseClick(added, Qt::LeftButton);
  ASSERT_TRUE(finish(t)) << events.text();
}
