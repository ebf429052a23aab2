#pragma once
// Driving klld on the Qt display in tests, as a person would: finding its windows and
// controls, answering boxes, keeping pictures, and running the host's desktop loop while a
// script plays the user. Header only: the tests that include it link Qt and the host.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/list_widget.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/text_window.h"
#include "platform/qt/window_view.h"
#include "platform/rt/date.h"
#include "platform/ui/display.h"
#include "platform/ui/event.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "support/db_fixture.h"

namespace desktoptest {

using ui::qtview::ListWidget;
using ui::qtview::WindowView;

inline QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The view of the last window opened with that id, when it shows.
inline WindowView* find_view(const char* id) {
  auto* qt = dynamic_cast<ui::QtDisplay*>(&ui::display());
  auto* found = qt ? dynamic_cast<WindowView*>(qt->find_window(id)) : nullptr;
  return found && found->isVisible() ? found : nullptr;
}

// The view once it shows, made the active window.
inline WindowView* wait_window(const char* id, int ms = 10000) {
  QPointer<WindowView> found;
  (void)QTest::qWaitFor([&] { return (found = find_view(id)) != nullptr; }, ms);
  if (!found) return nullptr;
  found->activateWindow();
  (void)QTest::qWaitFor([&] { return !found || found->isActiveWindow(); }, 1000);
  return found && found->isVisible() ? found.data() : nullptr;
}

// Whether cond comes to hold within a while: what a person sees settles after the window
// shows (a caption, a field's value, a list's rows), so a test waits for it as a person would.
template <class F>
bool settles(F cond, int ms = 5000) {
  return QTest::qWaitFor(cond, ms);
}

// Whether the view's caption comes to read text.
inline bool titled(QWidget* view, const QString& text, int ms = 5000) {
  return settles([&] { return view->windowTitle() == text; }, ms);
}

template <class W>
W* control(QWidget* view, const char* use) {
  return dynamic_cast<W*>(ui::QtDisplay::control_widget(view, use));
}

inline QMessageBox* message_box() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// The text window (a run's log) that shows within a while, the last one opened; null when
// none shows.
inline QWidget* wait_text_window(int ms = 10000) {
  QWidget* found = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->objectName() == QLatin1String(ui::qtview::kTextWindowName) && w->isVisible())
            found = w;
        return found != nullptr;
      },
      ms);
  return found;
}
inline QPlainTextEdit* text_of_window(QWidget* window) {
  return window ? window->findChild<QPlainTextEdit*>() : nullptr;
}

// The demo company in the test's database, the login running the tests among its
// administrators, and klld's setting pointed at it.
inline void load_demo() {
  std::ostringstream out, err;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  setenv("KLLD_DB", dbtest::test_url().c_str(), 1);
}

// The view is gone within a while.
inline bool gone(const char* id) {
  return QTest::qWaitFor([&] { return find_view(id) == nullptr; }, 10000);
}

// The text of the box that shows within a while ("" when none), answered with its button.
inline std::string answer_box(int ms = 5000) {
  QMessageBox* box = nullptr;
  if (!QTest::qWaitFor([&] { return (box = message_box()) != nullptr; }, ms)) return {};
  const std::string text = box->text().toStdString();
  QAbstractButton* ok = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
  QTest::mouseClick(ok, Qt::LeftButton);
  (void)QTest::qWaitFor([&] { return message_box() == nullptr; }, 5000);
  return text;
}

// Types text as key presses (accents included) into an entry, over what it held, and leaves
// it with Tab, as a person does.
inline void type_into(QWidget* view, const char* use, const char* text) {
  auto* e = control<QLineEdit>(view, use);
  ASSERT_NE(e, nullptr) << use;
  QTest::mouseClick(e, Qt::LeftButton);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  for (QChar c : u8(text)) {
    auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, e, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, e, key, QString(c), Qt::NoModifier);
  }
  QTest::keyClick(e, Qt::Key_Tab);
}

inline void press(QWidget* view, const char* use) {
  auto* b = control<QPushButton>(view, use);
  ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << use;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Highlights the row of a list as a click does.
inline void pick(ListWidget& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(list.item_of(row)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.current_row() == row; }, 5000));
}

// Double-clicks the node of the menu tree with that caption (after expanding every node).
inline void open_node(WindowView* tree, const char* caption) {
  auto* nodes = control<ListWidget>(tree, "?LIST1");
  ASSERT_TRUE(nodes && QTest::qWaitFor([&] { return nodes->rows() > 0; }, 5000));
  press(tree, "?BUTTON7");
  // Expanding makes the rows again: the node is looked for until it shows expanded.
  auto row_of = [&] {
    for (int r = 1; r <= nodes->rows(); ++r)
      if (nodes->cell(r, 1) == u8(caption)) return r;
    return 0;
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const int r = row_of();
        return r > 0 && nodes->item_of(r)->parent() && nodes->item_of(r)->parent()->isExpanded();
      },
      5000))
      << caption;
  QTreeWidgetItem* node = nodes->item_of(row_of());
  nodes->scrollToItem(node);
  const QPoint at = nodes->visualItemRect(node).center();
  QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(nodes->viewport(), Qt::LeftButton, {}, at);
}

// Keeps a picture of the view in the build folder (KLLD_PICTURE_DIR). The SQLite run keeps
// them; the PostgreSQL run, at the same time, would write the same files.
inline void save(QWidget* view, const char* name) {
  if (dbtest::pg_engine()) return;
  const QString path = QStringLiteral(KLLD_PICTURE_DIR "/") + QString::fromLatin1(name);
  EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
}

// The captions of the window's visible prompts and buttons that their control cuts.
inline std::vector<std::string> cut_captions(QWidget* view) {
  std::vector<std::string> cut;
  const auto check = [&](QWidget* w, QString text, int room) {
    text.remove(QLatin1Char('&'));
    if (w->isVisible() && !text.isEmpty() && w->fontMetrics().horizontalAdvance(text) > room)
      cut.push_back(text.toStdString());
  };
  for (QLabel* l : view->findChildren<QLabel*>()) check(l, l->text(), l->contentsRect().width());
  for (QPushButton* b : view->findChildren<QPushButton*>())
    check(b, b->text(), b->width() - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  return cut;
}

// Runs klld's desktop while play() does what the user does; whatever play() leaves open is
// closed after it, so that the host's loop ends. The host's exit code; what it wrote on its
// error stream goes to errors.
inline int run_klld(const std::function<void()>& play, std::string& errors) {
  QTimer driver;
  driver.setSingleShot(true);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    play();
    (void)QTest::qWaitFor(
        [] {
          if (QMessageBox* box = message_box()) box->close();
          for (int t : proc::running_threads())
            proc::post(t, static_cast<int>(ui::EventKind::CloseWindow));
          return proc::running_threads().empty();
        },
        10000);
  });
  driver.start(0);
  int argc = 1;
  char name[] = "klld";
  char* argv[] = {name, nullptr};
  std::ostringstream err;
  const int rc = app::run_module_desktop(argc, argv, err);
  errors = err.str();
  return rc;
}

// A walk on the demo company laid on 30 April 2026, the program's day, with a temporary
// folder of its own.
class DemoDesktopTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    rt::fix_today(rt::date(4, 30, 2026));
    // Each walk meets the output dialog as a program just started does, and writes its
    // output files into its own folder: an earlier walk's choice and files would otherwise
    // be its defaults and its "replace?" questions.
    ZEF.DESTINO.clear();
    ZEF.TMPFILE.clear();
    GLO.TPCLASIF.clear();  // a register's "Imprime" leaves 'U' for the receipt windows
    ASSERT_NO_FATAL_FAILURE(load_demo());
    std::string name = (std::filesystem::temp_directory_path() / "klld-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    suite::set_output_folder(folder_.string());
  }
  void TearDown() override {
    suite::set_output_folder({});
    rt::fix_today(0);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  int run_klld(const std::function<void()>& play) {
    return desktoptest::run_klld(play, host_errors_);
  }

  std::filesystem::path folder_;
  std::string host_errors_;
};

}  // namespace desktoptest
