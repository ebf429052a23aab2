// A form opened by a procedure on its own thread, used as a person would: typing, choosing,
// checking, clicking. What the user does arrives on the procedure's thread as the model's events.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

// A procedure with its data: each field bound with use() is both the value first shown and the
// place where the person's input lands. run() works on the procedure's thread, so a test reads the
// fields only after finish(), and the object must outlive that thread.
struct Form {
  std::string name;
  std::string greeting;
  double salary = 4550000;
  std::string affects = "S";
  int exact = 0;
  std::string kind = "N";
  double days = 30;
  std::string note;
  // Tells which button ended the loop: 1 for ?OK, 2 for ?Cancel, and still 0 if neither did.
  int response = 0;
  qttest::Events events;

  void run() {
    ui::Window w("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "&Empleado :");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").set_picture("@s20").use(name);
    w.add(ControlKind::String, "?LOC:SALUDO").use(greeting);
    w.add(ControlKind::Prompt, "?LQE:SAL_BAS_MES:PROMPT", "Salario Básico :");
    w.add(ControlKind::Entry, "?LQE:SAL_BAS_MES").set_picture("@n14.2").use(salary);
    w.add(ControlKind::Prompt, "?LQE:INDAFECTSS:PROMPT", "Afectar Seguridad Social :");
    // Each entry pairs the text shown with the value stored, so the initial "S" appears as
    // "Siempre".
    w.add(ControlKind::DropList, "?LQE:INDAFECTSS")
        .set_entries({{"Siempre", "S"}, {"Al Cierre", "A"}, {"Nunca", "N"}, {"Ninguna", "T"}})
        .use(affects);
    w.add(ControlKind::Check, "?LOC:EXACT", "Buscar exactamente").use(exact);
    // The group holds the bound value and its radios only supply candidates: "N" checks the first,
    // and choosing the second stores "9". The Accepted event also carries the group's name, not
    // the radio's.
    w.add(ControlKind::Option, "?LOC:TIPO", "Tipo").use(kind);
    w.add(ControlKind::Radio, "?LOC:TIPO:RADIO1", "&Normal").set_parent("?LOC:TIPO").set_value("N");
    w.add(ControlKind::Radio, "?LOC:TIPO:RADIO2", "&Taxi").set_parent("?LOC:TIPO").set_value("9");
    w.add(ControlKind::Prompt, "?LOC:DIAS:PROMPT", "Días :");
    // The value starts at 30 with a high of 31, which leaves room for exactly one step up.
    w.add(ControlKind::Spin, "?LOC:DIAS").set_picture("@n3").set_range(0, 31).use(days);
    w.add(ControlKind::Prompt, "?LQE:OBSERVACION:PROMPT", "Observación :");
    w.add(ControlKind::Text, "?LQE:OBSERVACION").use(note);
    w.add(ControlKind::Button, "?OK", "&Aceptar").set_default(true);
    w.add(ControlKind::Button, "?Cancel", "Cancelar");
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->is(EventKind::Accepted, "?LQE:EMPLEADO")) {
        // Only the variable is assigned; the label bound to it follows at the next turn of the
        // loop.
        greeting = "Hola, " + name + " (válido)";
      } else if (ev->is(EventKind::Accepted, "?OK")) {
        w.update();
        response = 1;
        w.close();
      } else if (ev->is(EventKind::Accepted, "?Cancel")) {
        response = 2;
        w.close();
      }
    }
  }
};

}  // namespace

// Walks through the controls one by one and waits for each event before going on, because the
// procedure answers on another thread. The values themselves are compared at the end, when that
// thread has finished.
TEST_F(QtTest, WhatThePersonDoesReachesTheProcedureOnItsOwnThread) {
  Form f;
  qttest::EndProcedures end;
  int t = proc::start([&] { f.run(); });
  QWidget* view = wait_window("KLLD052");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(),
            QString::fromUtf8("Registro Empleado a Liquidaciones Definitivas"));

  auto* name = control<QLineEdit>(view, "?LQE:EMPLEADO");
  // Written in lower case on purpose: control names are found in any case.
  auto* salary = control<QLineEdit>(view, "?lqe:sal_bas_mes");
  auto* affects = control<QComboBox>(view, "?LQE:INDAFECTSS");
  auto* exact = control<QCheckBox>(view, "?LOC:EXACT");
  auto* taxi = control<QRadioButton>(view, "?LOC:TIPO:RADIO2");
  auto* greeting = control<QLabel>(view, "?LOC:SALUDO");
  ASSERT_TRUE(name && salary && affects && exact && taxi && greeting);
  // The model's values are on screen from the start, through their pictures.
  EXPECT_EQ(salary->text(), "4,550,000.00");
  EXPECT_EQ(affects->currentText(), "Siempre");
  EXPECT_TRUE(control<QRadioButton>(view, "?LOC:TIPO:RADIO1")->isChecked());
  EXPECT_EQ(name->maxLength(), 20);

  // Typed text with accents, accepted when the field is left.
  QTest::mouseClick(name, Qt::LeftButton);
  qttest::type_text(name, QString::fromUtf8("Peña Ñandú"));
  QTest::keyClick(name, Qt::Key_Tab);
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LQE:EMPLEADO")) << f.events.text();
  // What the procedure did in answer is on screen at its next turn.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return greeting->text() == QString::fromUtf8("Hola, Peña Ñandú (válido)"); }, 5000))
      << greeting->text().toStdString();

  // A number typed plainly comes back through its picture.
  salary->selectAll();
  // Replaces the selected "4,550,000.00". Leaving the field stores 1234.5, and the picture's two
  // decimals and grouping show it as "1,234.50".
  QTest::keyClicks(salary, "1234.5");
  QTest::keyClick(salary, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return salary->text() == "1,234.50"; }, 5000))
      << salary->text().toStdString();

  // Focus is set without a click, which would drop the list open. One Down then moves from
  // "Siempre" to "Al Cierre", whose stored value is "A".
  affects->setFocus();
  QTest::keyClick(affects, Qt::Key_Down);  // "Al Cierre"
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LQE:INDAFECTSS")) << f.events.text();
  QTest::mouseClick(exact, Qt::LeftButton);
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LOC:EXACT")) << f.events.text();
  QTest::mouseClick(taxi, Qt::LeftButton);
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LOC:TIPO")) << f.events.text();
  // The spin's arrow keys step it within its range; the text box takes several lines.
  auto* days = ui::QtDisplay::control_widget(view, "?LOC:DIAS");
  auto* note = control<QPlainTextEdit>(view, "?LQE:OBSERVACION");
  ASSERT_TRUE(days && note);
  days->setFocus();
  QTest::keyClick(days, Qt::Key_Up);
  // The first Up goes from 30 to 31 and this one is held at the high, so only one Accepted event
  // is expected for the field.
  QTest::keyClick(days, Qt::Key_Up);
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LOC:DIAS")) << f.events.text();
  // The spin's text sits in a line edit inside it, so it is reached as a child widget.
  EXPECT_EQ(days->findChild<QLineEdit*>()->text(), "31");
  note->setFocus();
  QTest::keyClicks(note, "Paz y salvo");
  // In the text box Return starts a new line and does not press the default button, as it would in
  // a one-line entry.
  QTest::keyClick(note, Qt::Key_Return);
  QTest::keyClicks(note, "firmado");
  QTest::keyClick(note, Qt::Key_Tab);
  ASSERT_TRUE(f.events.wait(EventKind::Accepted, "?LQE:OBSERVACION")) << f.events.text();
  QTest::mouseClick(control<QPushButton>(view, "?OK"), Qt::LeftButton);
  ASSERT_TRUE(finish(t));

  // From here on the procedure has ended, so its fields can be compared without waiting.
  EXPECT_EQ(f.response, 1);
  EXPECT_DOUBLE_EQ(f.days, 31);  // no further than its high
  EXPECT_EQ(f.events.count(EventKind::Accepted, "?LOC:DIAS"), 1);
  EXPECT_EQ(f.note, "Paz y salvo\nfirmado");
  EXPECT_EQ(f.name, "Peña Ñandú");
  EXPECT_DOUBLE_EQ(f.salary, 1234.5);
  EXPECT_EQ(f.affects, "A");
  EXPECT_EQ(f.exact, 1);
  EXPECT_EQ(f.kind, "9");
  // Every event must have been handled on the procedure's thread, although the clicks and keys
  // were made on the test's.
  for (const auto& seen : f.events.all())
    EXPECT_EQ(seen.thread, t) << ui::describe(seen.event) << " came on another thread";
  // The window is gone from the screen once the procedure closed it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return qt.find_window("KLLD052") == nullptr; }, 2000));
}

// Return in the entry has to store the text before ?OK is pressed; otherwise the form would close
// with the name still empty.
TEST_F(QtTest, EnterTakesTheTypedTextAndPressesTheDefaultButton) {
  Form f;
  qttest::EndProcedures end;
  int t = proc::start([&] { f.run(); });
  QWidget* view = wait_window("KLLD052");
  ASSERT_NE(view, nullptr);
  auto* name = control<QLineEdit>(view, "?LQE:EMPLEADO");
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, "E7");
  QTest::keyClick(name, Qt::Key_Return);
  // No click on ?OK is made, so finishing at all depends on Return reaching the default button.
  ASSERT_TRUE(finish(t)) << f.events.text();
  EXPECT_EQ(f.response, 1);
  EXPECT_EQ(f.name, "E7");
  // Enter completes the form: the entry is taken without an event of its own.
  EXPECT_EQ(f.events.count(EventKind::Accepted, "?LQE:EMPLEADO"), 0) << f.events.text();
}

// Closing is a question put to the procedure as a CloseWindow event. If the loop calls keep_open()
// the window stays; if it does nothing, accept() ends the loop.
TEST_F(QtTest, TheCloseBoxAndEscapeAskTheProcedure) {
  qttest::Events events;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD060", "Cierre");
    w.add(ControlKind::Entry, "?LOC:X");
    w.open();
    int closes = 0;
    while (auto ev = w.accept()) {
      // Logged before the answer is given, so seeing the event does not mean that the close has
      // been refused yet.
      events.add(*ev);
      // The first close is refused: the window stays.
      if (ev->kind == EventKind::CloseWindow && ++closes == 1) w.keep_open();
    }
  });
  QWidget* view = wait_window("KLLD060");
  ASSERT_NE(view, nullptr);
  view->close();
  ASSERT_TRUE(events.wait(EventKind::CloseWindow)) << events.text();
  // Gives a window that wrongly closes the time to disappear before it is checked.
  QTest::qWait(50);
  EXPECT_TRUE(view->isVisible());
  // Escape goes to the entry, not the window, and still arrives as a close request. This second
  // one is not refused, so the procedure ends.
  QTest::keyClick(control<QLineEdit>(view, "?LOC:X"), Qt::Key_Escape);
  ASSERT_TRUE(finish(t));
  EXPECT_EQ(events.count(EventKind::CloseWindow), 2) << events.text();
}
