// The module on the desktop as a person meets it: klld signs the login in, opens the menu
// tree on the Qt display, and each chosen node opens its procedure's window on a thread of
// its own; the program ends when the tree is closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/list_widget.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/window_view.h"
#include "platform/ui/display.h"
#include "platform/ui/event.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using ui::qtview::ListWidget;
using ui::qtview::WindowView;
using namespace desktoptest;

// Types text as key presses, accents included.
void type_text(QWidget* w, const QString& text) {
  for (QChar c : text) {
    auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
  }
}

// How many rows a person sees (their parents open).
int visible_rows(const ListWidget& list) {
  int n = 0;
  for (int r = 1; r <= list.rows(); ++r) {
    bool shown = true;
    for (QTreeWidgetItem* p = list.item_of(r)->parent(); p; p = p->parent())
      shown = shown && p->isExpanded();
    n += shown;
  }
  return n;
}

class Desktop : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(load_demo());
    // The tree opens as at a first start: collapsed, and shown while its procedures run.
    ZEF.PROCESO = "";
    ZEF.OCULTAARBOL = "";
  }

  int run_klld(const std::function<void()>& play) {
    return desktoptest::run_klld(play, host_errors);
  }

  std::string host_errors;
};

TEST_F(Desktop, TheTreeOpensTheParametersFormAndClosingItEndsTheProgram) {
  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    EXPECT_TRUE(titled(tree, u8("Liquidaciones Definivas"))) << tree->windowTitle().toStdString();
    auto* list = control<ListWidget>(tree, "?LIST1");
    auto* find = control<QLineEdit>(tree, "?LOC:FIND");
    auto* expand = control<QPushButton>(tree, "?BUTTON7");
    auto* collapse = control<QPushButton>(tree, "?BUTTON8");
    ASSERT_TRUE(list && find && expand && collapse);
    EXPECT_EQ(expand->text(), "&Expandir Todo");
    EXPECT_EQ(list->headerItem()->text(0), "Nombre del Procedimiento");

    // Every node is there, collapsed under the root.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows() == 32; }, 5000)) << list->rows();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->cell(1, 1), "Liquidaciones Definivas");
    EXPECT_EQ(list->cell(4, 1), u8("Liquidación Definitiva"));
    EXPECT_EQ(list->cell(24, 1), u8("Parámetros de Liquidación"));
    EXPECT_EQ(visible_rows(*list), 1);

    // Expand all, collapse all, and one node opened by hand.
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible_rows(*list) == 32; }, 5000))
        << visible_rows(*list);
    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible_rows(*list) == 1; }, 5000))
        << visible_rows(*list);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible_rows(*list) == 6; }, 5000))
        << visible_rows(*list);  // the root and its five branches

    // The search finds the node inside a closed branch and names it in the search field.
    QTest::mouseClick(find, Qt::LeftButton);
    find->selectAll();
    type_text(find, u8("parámetros"));
    QTest::keyClick(find, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->current_row() == 24; }, 5000))
        << list->current_row();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return find->text() == u8("Parámetros de Liquidación"); }, 5000))
        << find->text().toStdString();
    EXPECT_TRUE(list->item_of(24)->parent()->isExpanded());
    save(tree, "app_tree.png");

    // Choosing it opens the parameters form on a thread of its own, over the demo's row.
    QTreeWidgetItem* node = list->item_of(24);
    list->scrollToItem(node);
    // A double click: QTest's for widgets sends only the second press, the first comes before.
    const QPoint at = list->visualItemRect(node).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    WindowView* form = wait_window("FRMVLD");
    ASSERT_NE(form, nullptr) << "the parameters form did not show";
    EXPECT_EQ(message_box(), nullptr);
    // The form names its request in the caption just after it opens.
    const QString title = u8("Parámetros de Liquidación Definitiva - Registro a Cambiar");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle() == title; }, 5000))
        << form->windowTitle().toStdString();
    EXPECT_NE(form->thread(), tree->thread());
    EXPECT_NE(form->thread(), 1);
    EXPECT_TRUE(tree->isVisible());
    auto* format = control<QLineEdit>(form, "?VLD:FMTO_LIQ");
    auto* policy = control<QLineEdit>(form, "?VLD:DLL_LIQ");
    auto* no = control<QRadioButton>(form, "?VLD:F_RET_INCL:Radio1");
    auto* yes = control<QRadioButton>(form, "?VLD:F_RET_INCL:Radio2");
    auto* group = control<QGroupBox>(form, "?Group1");
    auto* prompt = control<QLabel>(form, "?VLD:DLL_LIQ:PROMPT");
    auto* tabs = control<QTabWidget>(form, "?CurrentTab");
    auto* cancel = control<QPushButton>(form, "?Cancel");
    ASSERT_TRUE(format && policy && no && yes && group && prompt && tabs && cancel);
    EXPECT_TRUE(settles([&] { return format->text() == "FLQ01"; })) << format->text().toStdString();
    EXPECT_TRUE(settles([&] { return policy->text() == "LDF01"; })) << policy->text().toStdString();
    EXPECT_TRUE(settles([&] { return no->isChecked(); }));
    EXPECT_FALSE(yes->isChecked());
    EXPECT_EQ(group->title(), u8("Definición de Formatos de"));
    EXPECT_EQ(prompt->text(), "Proceso de Liquidacion :");
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_TRUE(format->isVisible() && policy->isVisible() && cancel->isVisible());
    save(form, "app_parametros.png");

    // Cancel closes the form and ends its thread; the tree stays.
    const int form_thread = form->thread();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !proc::running(form_thread); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wait_window("FRMVLD", 0) == nullptr; }, 5000));
    EXPECT_TRUE(tree->isVisible());

    // Closing the tree ends the program.
    const int tree_thread = tree->thread();
    tree->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !proc::running(tree_thread); }, 10000));
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors;
  EXPECT_EQ(host_errors, "");
  EXPECT_TRUE(proc::running_threads().empty());
  VLD.clear();
  VLD.set();
  ASSERT_TRUE(VLD.next());
  EXPECT_EQ(VLD.FMTO_LIQ.text(), "FLQ01");  // cancelled: nothing written
}

// With the hide switch on, the tree makes way for the procedure it starts and the desktop
// shows it again when that procedure ends: the program is never left with nothing on screen.
TEST_F(Desktop, AHiddenTreeComesBackWhenItsProcedureEnds) {
  ZEF.OCULTAARBOL = "1";
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    auto* list = control<ListWidget>(tree, "?LIST1");
    ASSERT_TRUE(list && QTest::qWaitFor([&] { return list->rows() == 32; }, 5000));
    // Expand all opens every node and makes the first one current.
    QTest::mouseClick(control<QPushButton>(tree, "?BUTTON7"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return visible_rows(*list) == 32 && list->current_row() == 1; }, 5000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item_of(24)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->current_row() == 24; }, 5000));
    QTest::keyClick(list, Qt::Key_Return);  // Enter runs the node as a double click does

    WindowView* form = wait_window("FRMVLD");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->isVisible(); }, 5000));
    QTest::mouseClick(control<QPushButton>(form, "?Cancel"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }, 10000))
        << "the tree stayed hidden";
    tree->close();
  });
  ZEF.OCULTAARBOL = "";
  EXPECT_EQ(rc, 0) << host_errors;
}

}  // namespace
