// Message boxes, the stop box and popup menus, asked by procedures and answered by a person.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <atomic>

#include "platform/ui/message.h"
#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

// ui::message() blocks the procedure's thread until the box is answered, while the test's thread
// runs the Qt events and plays the person. The answer can therefore be read only after finish().
TEST_F(QtTest, MessageBoxesShowTheirCaptionIconButtonsAndDefault) {
  std::atomic<int> answer{0};
  // Declared after answer, so it is destroyed first, while the variable the procedure writes to
  // still exists.
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD051", "Liquidación Definitiva");
    w.add(ControlKind::Button, "?OK", "Aceptar");
    w.open();
    while (auto ev = w.accept()) {
      if (!ev->is(EventKind::Accepted, "?OK")) continue;
      // The | in the text becomes a line break in the box. The last argument picks the default
      // button, here No.
      answer = ui::message("¿Desea borrar la liquidación?|Se borrarán también sus líneas",
                           "Atención", ui::Icon::Question, ui::Yes | ui::No, ui::No);
      // Ends the accept() loop, without which the procedure would never finish.
      w.close();
    }
  });
  QWidget* view = wait_window("KLLD051");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(control<QPushButton>(view, "?OK"), Qt::LeftButton);
  QMessageBox* box = qttest::wait_message_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Atención"));
  EXPECT_EQ(box->text(),
            QString::fromUtf8("¿Desea borrar la liquidación?\nSe borrarán también sus líneas"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  ASSERT_EQ(box->buttons().size(), 2);
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->text(), "No");
  // Over its procedure's window only.
  EXPECT_EQ(box->parentWidget(), view);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  // Yes is not the default, so getting ui::Yes back shows that the click decided the answer.
  QAbstractButton* yes = qttest::button_of(box, QString::fromUtf8("Sí"));
  ASSERT_NE(yes, nullptr);
  QTest::mouseClick(yes, Qt::LeftButton);
  ASSERT_TRUE(finish(t));
  EXPECT_EQ(answer, ui::Yes);
}

TEST_F(QtTest, BoxesOfTwoProceduresAreAnsweredInAnyOrder) {
  std::atomic<int> first{0}, second{0};
  qttest::EndProcedures end;
  // Neither has a window: the boxes stand alone.
  int a = proc::start([&] { first = ui::message("Primero", "Uno", ui::Icon::Information); });
  // Makes sure the first box is up before the second procedure starts, so both are open together.
  ASSERT_NE(qttest::wait_message_box(), nullptr);
  int b = proc::start(
      [&] { second = ui::message("Segundo", "Dos", ui::Icon::Exclamation, ui::Ok | ui::Cancel); });
  QMessageBox* two = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Two boxes are visible at this point, so the wanted one is told apart by its text.
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* m = qobject_cast<QMessageBox*>(w);
              m && m->isVisible() && m->text() == "Segundo")
            two = m;
        return two != nullptr;
      },
      5000));
  EXPECT_EQ(two->icon(), QMessageBox::Warning);
  QTest::mouseClick(qttest::button_of(two, "Cancelar"), Qt::LeftButton);
  ASSERT_TRUE(finish(b));
  EXPECT_EQ(second, ui::Cancel);
  // Answering the second box must not release the procedure still waiting on the first.
  EXPECT_TRUE(proc::running(a));
  QMessageBox* one = qttest::wait_message_box();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->text(), "Primero");
  QTest::keyClick(one, Qt::Key_Return);  // its default: Aceptar
  ASSERT_TRUE(finish(a));
  EXPECT_EQ(first, ui::Ok);
}

// "Continuar" makes ui::stop() return, so went_on is raised. "Terminar el programa" makes it throw
// ui::Stopped, which carries the choice.
TEST_F(QtTest, TheStopBoxLetsThePersonGoOnOrEndTheProgram) {
  std::atomic<int> went_on{0}, ended{0};
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::stop("Error 42: tabla bloqueada", "SELECT * FROM LQE");
    ++went_on;
    try {
      ui::stop("Error 43: sin conexión");
    } catch (const ui::Stopped& s) {
      if (s.choice() == ui::StopChoice::EndProgram) ++ended;
      // Passes the exception on, so the procedure ends by it and finish() must cope with that.
      throw;
    }
  });
  QMessageBox* box = qttest::wait_message_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Error 42: tabla bloqueada");
  EXPECT_EQ(box->informativeText(), "SELECT * FROM LQE");
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  QTest::mouseClick(qttest::button_of(box, "Continuar"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return went_on == 1; }, 5000));
  QMessageBox* again = nullptr;
  // The text is checked so that the first box, if it is still closing, is not taken for the
  // second.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (again = qttest::message_box()) && again->text().startsWith("Error 43"); },
      5000));
  QTest::mouseClick(qttest::button_of(again, "Terminar el programa"), Qt::LeftButton);
  ASSERT_TRUE(finish(t));
  EXPECT_EQ(ended, 1);
}

// In the menu text | parts the items, a lone - is a separator and a leading ~ disables an item.
// Items are numbered from 1 without the separator: Abrir 1, Cerrar 2, Salir 3.
TEST_F(QtTest, PopupMenusAnswerTheItemChosen) {
  // -1 means not answered yet; 0 would not do, as it is the answer for a menu closed without a
  // choice.
  std::atomic<int> chosen{-1}, none{-1};
  qttest::EndProcedures end;
  int t = proc::start([&] {
    chosen = ui::popup("&Abrir|-|~Cerrar|Salir");
    none = ui::popup("Uno|Dos");
  });
  QMenu* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
      5000));
  QList<QAction*> items;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items << a;
  ASSERT_EQ(items.size(), 3);
  EXPECT_FALSE(items[1]->isEnabled());
  // Triggering the action from code does not take the menu down, so it is closed by hand
  // afterwards.
  items[2]->trigger();
  menu->close();
  // Waits for the first answer before looking for a popup again, so that the menu found next is
  // the second one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen != -1; }, 5000));
  EXPECT_EQ(chosen, 3);  // separators do not count
  // Closed without a choice.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
      5000));
  menu->close();
  ASSERT_TRUE(finish(t));
  EXPECT_EQ(none, 0);
}

// The string passed in is both the starting name and the result: it is replaced when a file is
// chosen and left as it was when the dialog is cancelled.
TEST_F(QtTest, FileSelectionGivesTheFileChosenOrNothing) {
  std::atomic<int> done{0};
  std::string chosen = "liquidacion.csv", second = "otro.csv";
  // Each flag starts as the opposite of the expected result, so a call that never set it would
  // fail the test.
  bool first_ok = false, second_ok = true;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    first_ok = ui::select_file("Exportar a", chosen, "Texto|*.csv|Todos|*.*", true);
    ++done;
    second_ok = ui::select_file("Abrir", second, "Texto|*.csv");
  });
  // Gives the visible file dialog, or null after five seconds, which is why callers assert before
  // using it.
  auto dialog = [] {
    QFileDialog* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) found = d;
          return found != nullptr;
        },
        5000);
    return found;
  };
  // A QPointer turns null once the dialog is destroyed. The test waits for that before searching
  // again, or it could pick up the old dialog.
  QPointer<QFileDialog> save = dialog();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->windowTitle(), "Exportar a");
  // The filter string is read in pairs of caption and pattern, so its four parts make two filters.
  EXPECT_EQ(save->nameFilters(), QStringList({"Texto (*.csv)", "Todos (*.*)"}));
  QString target = QStringLiteral(KLLD_PICTURE_DIR "/qt_export.csv");
  save->findChild<QLineEdit*>("fileNameEdit")->setText(target);
  // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs the
  // file dialog's own version.
  static_cast<QDialog*>(save.data())->accept();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 5000));
  // Written before done was raised, so once done is 1 the result and the path are both there to
  // read.
  EXPECT_TRUE(first_ok);
  EXPECT_EQ(chosen, target.toStdString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return save.isNull(); }, 5000));
  QFileDialog* open = dialog();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->windowTitle(), "Abrir");
  open->reject();
  ASSERT_TRUE(finish(t));
  EXPECT_FALSE(second_ok);
  EXPECT_EQ(second, "otro.csv");
}
