// A classified run's criteria chosen on the desktop, as a person does it: the classification
// window, one criterion edited in its form, and the settlements it selects.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QTest>
#include <sstream>
#include <string>

#include "app/db_setup.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/qt/list_widget.h"
#include "platform/rt/date.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using ui::qtview::ListWidget;
using namespace desktoptest;

// Runs the classification from end to end and checks that a criterion set on screen decides which
// settlements are selected. Two pending settlements that differ in department are stored, then a
// procedure is started on its own thread while the test plays the user in its windows. The windows
// and that thread share the GLO queues: QCL is emptied around each test, and LQLQE is read once
// the thread has been joined and the host has returned.
class DesktopClassification : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip raised in the base SetUp returns only from that call, so without this check the demo
    // would still be loaded.
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(load_demo());
    ZEF.PROCESO = "";
    ZEF.OCULTAARBOL = "";
    GLO.QCL.free();
    GLO.APLAZA = "0";
  }
  void TearDown() override { GLO.QCL.free(); }

  static void pending(const char* employee, const char* dpto) {
    LQE.clear();
    LQE.EMPLEADO = employee;
    LQE.F_RETIRO = rt::date(4, 30, 2026);
    LQE.ESTADO = " ";
    LQE.DPTO = dpto;
    ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  }
};

TEST_F(DesktopClassification, TheCriteriaOfAClassifiedRunAreChosenInTheirWindow) {
  pending("1002", "VEN");
  pending("1001", "ADM");
  std::string errors;
  int selection = 0;
  const int rc = run_klld(
      [&] {
        ASSERT_NE(wait_window("TREEAPP"), nullptr) << "the menu tree did not show";
        // A classified run asks for its settlements on a thread of its own.
        selection = proc::start_procedure("KLLD:CLASIFICADO");
        ASSERT_NE(selection, 0);
        WindowView* w = wait_window("WINCLALQE");
        ASSERT_NE(w, nullptr) << "the classification window did not show";
        EXPECT_EQ(w->windowTitle(), u8("Seleccion de Campos de Clasificacion"));
        auto* list = control<ListWidget>(w, "?LIST1");
        ASSERT_TRUE(list && QTest::qWaitFor([&] { return list->rows() == 21; }, 5000));
        ASSERT_EQ(list->cell(3, 5), u8("Depto"));
        // The item's rectangle is in viewport coordinates, so the row must be scrolled into view
        // first for the click to land on it.
        list->scrollToItem(list->item_of(3));
        const QPoint at(10, list->visualItemRect(list->item_of(3)).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->current_row() == 3; }, 5000))
            << list->current_row() << " at " << at.x() << "," << at.y();
        press(w, "?Button2");

        WindowView* form = wait_window("FRMQCLLQE");
        ASSERT_NE(form, nullptr) << "the criterion form did not show";
        EXPECT_EQ(form->windowTitle(), u8("Asignar Clasificacion"));
        auto* priority = control<QAbstractSpinBox>(form, "?QCL:CNS");
        ASSERT_NE(priority, nullptr);
        priority->setFocus();
        // One step up gives the priority that the list later shows as 1.
        QTest::keyClick(priority, Qt::Key_Up);
        type_into(form, "?QCL:DESDE", "VEN");
        auto* high = control<QLineEdit>(form, "?QCL:HASTA");
        // Only the lower bound was typed; the upper one is expected to follow it, giving the range
        // VEN to VEN.
        EXPECT_TRUE(QTest::qWaitFor([&] { return high->text() == "VEN"; }, 5000))
            << high->text().toStdString();
        save(form, "classification_criterion_form.png");
        press(form, "?Button2");
        ASSERT_TRUE(gone("FRMQCLLQE")) << answer_box(0);

        // The chosen criterion moves below the unchosen ones.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->cell(21, 5) == u8("Depto"); }, 5000));
        // With 21 rows in the list, the edited criterion goes from row 3 to the last one.
        EXPECT_EQ(list->cell(21, 1).trimmed(), "1");
        save(w, "classification_window.png");
        press(w, "?Button3");
        ASSERT_TRUE(gone("WINCLALQE")) << answer_box(0);
        EXPECT_TRUE(proc::join(selection, std::chrono::seconds(10)));
      },
      errors);
  EXPECT_EQ(rc, 0) << errors;
  // VEN to VEN keeps 1002 and leaves out 1001, whose department is ADM. The count is asserted
  // first so that get(1) has a record to read.
  ASSERT_EQ(GLO.LQLQE.records(), 1);
  GLO.LQLQE.get(1);
  EXPECT_EQ(rt::clip(GLO.LQLQE.buf.EMPLEADO), "1002");
}

}  // namespace
