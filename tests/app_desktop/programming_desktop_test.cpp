// The collective programming on the desktop, end to end on the demo company: "Programacion
// Global" opened from the menu tree, the programming typed, one criterion ranked in its form,
// "Continuar " and "Procesar Todos" in the processing window; pictures of both windows kept.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QTest>
#include <string>

#include "platform/db/scalar.h"
#include "platform/qt/list_widget.h"
#include "suite/siblings/sql_literal.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using namespace desktoptest;

using DesktopProgramming = DemoDesktopTest;

TEST_F(DesktopProgramming, ProgramacionGlobalRunsFromTheMenuTreeToTheHeaders) {
  // The active employees of the fortnightly payroll, whom the criterion selects.
  const std::string of_payroll =
      " FROM EMP WHERE EMP.ESTADO = ' ' AND EMP.TIPO_NOM = '02' AND EMP.CLASE_NOM = '01'";
  const double employees = db::scalar_number("SELECT COUNT(*)" + of_payroll);
  ASSERT_GT(employees, 0);
  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Programacion Global");
    WindowView* w = wait_window("KLLD061");
    ASSERT_NE(w, nullptr) << "the programming window did not show";
    EXPECT_TRUE(titled(w, u8("Programacion Global de Liquidaciones Definitivas")));
    type_into(w, "?LOC:MOTIVO", "01");
    type_into(w, "?GLO:F_F", "30.04.2026");
    type_into(w, "?LOC:PER_PRO_ULP", "20260401");
    type_into(w, "?GLO:F_FD", "16.04.2026");
    type_into(w, "?LOC:PER_PRO_ACUM", "20260401");
    type_into(w, "?LOC:FORMAPAGO", "01");
    EXPECT_EQ(message_box(), nullptr) << answer_box(0);

    // "Nomina" 0201 to 0201, ranked in the criterion form.
    auto* criteria = control<ListWidget>(w, "?LIST1");
    ASSERT_TRUE(criteria && QTest::qWaitFor([&] { return criteria->rows() == 20; }, 5000));
    ASSERT_EQ(criteria->cell(3, 2).trimmed(), u8("Nomina"));
    criteria->scrollToItem(criteria->item_of(3));
    const QPoint at(10, criteria->visualItemRect(criteria->item_of(3)).center().y());
    QTest::mouseClick(criteria->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return criteria->current_row() == 3; }, 5000));
    press(w, "?INDICAR");
    WindowView* form = wait_window("FRMQCLLQE");
    ASSERT_NE(form, nullptr) << "the criterion form did not show";
    auto* priority = control<QAbstractSpinBox>(form, "?QCL:CNS");
    ASSERT_NE(priority, nullptr);
    priority->setFocus();
    QTest::keyClick(priority, Qt::Key_Up);
    type_into(form, "?QCL:DESDE", "0201");
    type_into(form, "?QCL:HASTA", "0201");
    press(form, "?Button2");
    ASSERT_TRUE(gone("FRMQCLLQE")) << answer_box(0);
    // The chosen criterion stands first.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return criteria->cell(1, 2).trimmed() == u8("Nomina"); }, 5000));
    EXPECT_EQ(criteria->cell(1, 1).trimmed(), "1");
    save(w, "programming_window.png");

    press(w, "?CONTINUAR");
    WindowView* list = wait_window("KLLD063");
    ASSERT_NE(list, nullptr) << "the processing window did not show: " << answer_box(0);
    auto* rows = control<ListWidget>(list, "?LIST1");
    ASSERT_TRUE(rows &&
                QTest::qWaitFor([&] { return rows->rows() == static_cast<int>(employees); }, 5000))
        << rows->rows();
    save(list, "programming_list.png");
    press(list, "?TODOS");
    ASSERT_TRUE(gone("KLLD063")) << answer_box(0);
    // The run log, when the run had something to say (authorised headers, disabilities).
    if (QWidget* log = wait_text_window(2000)) log->close();
    WindowView* again = wait_window("KLLD061");
    ASSERT_NE(again, nullptr);
    press(again, "?CANCELAR");
    ASSERT_TRUE(gone("KLLD061"));
    tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    tree->close();
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
  // Every employee of the payroll has a header at the programmed date.
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*)" + of_payroll +
                              " AND EXISTS (SELECT 1 FROM LQE WHERE LQE.EMPLEADO = EMP.EMPLEADO"
                              " AND LQE.F_RETIRO = " +
                              kllq::date_literal(rt::date(4, 30, 2026)) + ")"),
            employees);
  EXPECT_GT(db::scalar_number("SELECT COUNT(*) FROM LQE WHERE MOT_RETIRO = '01' AND "
                              "PER_PRO_ACUM = '20260401' AND FORMAPAGO = '01' AND ESTADO = ' '"),
            0);
}

}  // namespace
