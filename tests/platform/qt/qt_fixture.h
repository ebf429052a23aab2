#pragma once
// What the Qt display's tests share: the display on the main (GUI) thread, procedures on their
// own threads, and waits that keep the GUI running while they wait.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_display.h"
#include "platform/ui/display.h"
#include "platform/ui/event.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace qttest {

// Ends the procedures a test started before the state they use goes: declared after that
// state, it closes their boxes and windows until they have ended (also when a check failed
// half-way and the test returned early).
class EndProcedures {
 public:
  EndProcedures() = default;
  EndProcedures(const EndProcedures&) = delete;
  EndProcedures& operator=(const EndProcedures&) = delete;
  ~EndProcedures() {
    (void)QTest::qWaitFor(
        [] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<QMessageBox*>(w) || qobject_cast<QMenu*>(w)))
              w->close();
          for (int t : proc::running_threads())
            proc::post(t, static_cast<int>(ui::EventKind::CloseWindow));
          return proc::running_threads().empty();
        },
        10000);
    proc::join_all(std::chrono::seconds(1));
  }
};

// The events a procedure's loop handed it, with the thread each arrived on.
class Events {
 public:
  struct Seen {
    ui::Event event;
    int thread = 0;
  };

  void add(const ui::Event& e) {
    std::lock_guard lock(mu_);
    seen_.push_back({e, proc::thread_number()});
  }
  std::vector<Seen> all() const {
    std::lock_guard lock(mu_);
    return seen_;
  }
  int count(ui::EventKind k, std::string_view control = {}) const {
    std::lock_guard lock(mu_);
    int n = 0;
    for (const Seen& s : seen_)
      if (s.event.kind == k && (control.empty() || s.event.on(control))) ++n;
    return n;
  }
  // Waits, with the GUI running, until n such events have come.
  bool wait(ui::EventKind k, std::string_view control = {}, int n = 1, int ms = 5000) const {
    return QTest::qWaitFor([&] { return count(k, control) >= n; }, ms);
  }
  std::string text() const {
    std::lock_guard lock(mu_);
    std::string out;
    for (const Seen& s : seen_) out += ui::describe(s.event) + "\n";
    return out;
  }

 private:
  mutable std::mutex mu_;
  std::vector<Seen> seen_;
};

class QtTest : public ::testing::Test {
 protected:
  void TearDown() override {
    { EndProcedures end; }
    QTest::qWait(10);
  }

  // The view of the last window opened with that id, once it shows.
  QWidget* wait_window(std::string_view id, int ms = 5000) {
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          found = qt.find_window(id);
          return found && found->isVisible();
        },
        ms);
    if (found && found->isVisible()) {
      found->activateWindow();
      (void)QTest::qWaitFor([&] { return found->isActiveWindow(); }, 1000);
    }
    return found && found->isVisible() ? found : nullptr;
  }

  template <class W>
  W* control(QWidget* view, std::string_view use) {
    return qobject_cast<W*>(ui::QtDisplay::control_widget(view, use));
  }

  // Waits for the thread to end, with the GUI running (it may be waiting for it).
  bool finish(int thread, int ms = 10000) {
    (void)QTest::qWaitFor([&] { return !proc::running(thread); }, ms);
    return proc::join(thread, std::chrono::seconds(1));
  }

  void post_user(int thread, int code) { proc::post(thread, code); }

  static ui::qtview::DialogUnits units() { return ui::qtview::DialogUnits(QApplication::font()); }

  ui::QtDisplay qt;
  ui::ScopedDisplay on{qt};
};

// Types text as key presses, accents included (QTest's own typing knows ASCII only).
inline void type_text(QWidget* w, const QString& text) {
  for (QChar c : text) {
    auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
  }
}

// The visible message box on top, if any.
inline QMessageBox* message_box() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

inline QMessageBox* wait_message_box(int ms = 5000) {
  QMessageBox* box = nullptr;
  (void)QTest::qWaitFor([&] { return (box = message_box()) != nullptr; }, ms);
  return box;
}

inline QAbstractButton* button_of(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace qttest
