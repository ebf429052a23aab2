// The re-settlement registers on the desktop: each opened from its node of the menu tree; a
// closed settlement re-settled by hand in the automatic register and the re-settlement then
// re-settled again in the manual one; every button of both windows opens what it opens, and
// "Imprime" says the receipts are not there yet; pictures of both windows kept.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>

#include "platform/db/scalar.h"
#include "platform/qt/list_widget.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/window_view.h"
#include "platform/rt/date.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using namespace desktoptest;

// A line for the re-settlement numbered cns, which starts without any.
void line_of(int cns) {
  db::Table<LQERecord> header;
  header.CNS = cns;
  ASSERT_TRUE(header.get(header.LQELLAVE0));
  LQD.clear();
  shared::tie_to_header(LQD, header);
  LQD.CONCEPTO = "0104";
  LQD.VALOR = 1300000;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// A click on the row's first cells: the lists are wider than their window, so the row's
// middle may lie outside it.
void pick_row(ListWidget& list, int row) {
  const QRect r = list.visualItemRect(list.item_of(row));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.current_row() == row; }, 5000));
}

// The window has caught up with the row picked: its line and a button of its state show.
bool shows(QWidget* view, ListWidget& lines, int column, const char* value, const char* button) {
  auto* b = control<QPushButton>(view, button);
  return lines.rows() == 1 && lines.cell(1, column).trimmed() == value && b && b->isEnabled();
}

int row_of(ListWidget& list, const char* employee, const char* indicator) {
  for (int r = 1; r <= list.rows(); ++r)
    if (list.cell(r, 1) == employee && list.cell(r, 9).trimmed() == indicator) return r;
  return 0;
}

// Presses the button; the window it opens shows and is closed again (a form by its
// "Cancelar", anything else by closing it).
void opens(WindowView* from, const char* button, const char* id, const char* cancel = nullptr) {
  press(from, button);
  WindowView* w = wait_window(id);
  ASSERT_NE(w, nullptr) << button << " did not open " << id;
  if (cancel)
    press(w, cancel);
  else
    w->close();
  ASSERT_TRUE(gone(id)) << id;
}

using DesktopResettlement = DemoDesktopTest;

TEST_F(DesktopResettlement, BothRegistersOpenFromTheMenuTreeAndEveryButtonActs) {
  // A closed settlement of 1002 with its lines.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 30, 2026);
  LQE.F_LIQ = rt::date(4, 30, 2026);
  LQE.ESTADO = "2";
  LQE.INDRELIQ = " ";
  LQE.MOT_RETIRO = "01";
  LQE.SAL_BAS_MES = 2500000;
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  const int revised = LQE.CNS.value();
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = "0104";
  LQD.VALOR = 1250000;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();

  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Reliquidación De Liquidaciones Definitivas");
    WindowView* view = wait_window("KLLD069");
    ASSERT_NE(view, nullptr) << "the automatic register did not show";
    EXPECT_TRUE(titled(view, u8("Reliquidacion de Liquidación Definitiva")));
    auto* headers = control<ListWidget>(view, "?LIST");
    auto* lines = control<ListWidget>(view, "?LIST:2");
    ASSERT_TRUE(headers && lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*headers, "1002", "") > 0; }, 5000));
    pick_row(*headers, row_of(*headers, "1002", ""));

    // "&Registro Reliquidacion": the form primed from the settlement, accepted.
    press(view, "?INSERT");
    WindowView* form = wait_window("KLLD073");
    ASSERT_NE(form, nullptr) << "the header form did not open";
    press(form, "?OK");
    ASSERT_TRUE(gone("KLLD073"));
    while (!answer_box(1000).empty()) {
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*headers, "1002", "1") > 0; }, 5000));
    const int made = static_cast<int>(
        db::scalar_number("SELECT CNS FROM LQE WHERE INDRELIQ = '1' AND EMPLEADO = '1002'"));
    EXPECT_EQ(db::scalar_number("SELECT CNS_RELIQ FROM LQE WHERE CNS = " + std::to_string(revised)),
              made);
    line_of(made);
    pick_row(*headers, row_of(*headers, "1002", ""));
    ASSERT_TRUE(settles([&] { return shows(view, *lines, 6, "1,250,000.00", "?BUTTON13"); }));
    pick_row(*headers, row_of(*headers, "1002", "1"));
    ASSERT_TRUE(settles([&] { return shows(view, *lines, 6, "1,300,000.00", "?BUTTON7"); }));
    save(view, "resettlement_automatic.png");

    // Every button of the re-settlement.
    opens(view, "?BUTTON7", "KLLD026");
    opens(view, "?BUTTON8", "KLLD011");
    opens(view, "?CHANGE", "KLLD073", "?Cancel");
    opens(view, "?DELETE", "KLLD073", "?Cancel");
    opens(view, "?BUTTON14", "WINBORRALQD");
    opens(view, "?INSERT:2", "KLLD074");
    pick_row(*lines, 1);
    opens(view, "?CHANGE:2", "KLLD074");
    opens(view, "?DELETE:2", "KLLD074");
    opens(view, "?BUTTON12", "KLLD015");
    opens(view, "?BUTTON13", "KLLDRLQ", "?CLOSE");
    press(view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD069"));

    // The manual register: the automatic re-settlement re-settled by hand.
    tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    open_node(tree, "Reliquidaciónes Manuales");
    view = wait_window("KLLD006");
    ASSERT_NE(view, nullptr) << "the manual register did not show";
    EXPECT_TRUE(titled(view, u8("Reliquidaciones Manuales ")));
    headers = control<ListWidget>(view, "?LIST");
    lines = control<ListWidget>(view, "?LIST:2");
    ASSERT_TRUE(headers && lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*headers, "1002", "1") > 0; }, 5000));
    pick_row(*headers, row_of(*headers, "1002", "1"));
    press(view, "?INSERT");
    form = wait_window("KLLD008");
    ASSERT_NE(form, nullptr) << "the manual header form did not open";
    press(form, "?OK");
    ASSERT_TRUE(gone("KLLD008"));
    while (!answer_box(1000).empty()) {
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*headers, "1002", "2") > 0; }, 5000));
    line_of(static_cast<int>(
        db::scalar_number("SELECT CNS FROM LQE WHERE INDRELIQ = '2' AND EMPLEADO = '1002'")));
    pick_row(*headers, row_of(*headers, "1002", "1"));
    ASSERT_TRUE(settles([&] { return shows(view, *lines, 4, "1,300,000.00", "?INSERT"); }));
    pick_row(*headers, row_of(*headers, "1002", "2"));
    ASSERT_TRUE(settles([&] { return shows(view, *lines, 4, "1,300,000.00", "?BUTTON8"); }));
    save(view, "resettlement_manual.png");
    opens(view, "?BUTTON12", "KLLD026");
    opens(view, "?BUTTON8", "KLLD011");
    opens(view, "?CHANGE", "KLLD008", "?Cancel");
    opens(view, "?DELETE", "KLLD008", "?Cancel");
    opens(view, "?BUTTON14", "WINBORRALQD");
    opens(view, "?INSERT:2", "KLLD009");
    pick_row(*lines, 1);
    opens(view, "?CHANGE:2", "KLLD009");
    opens(view, "?DELETE:2", "KLLD009");
    opens(view, "?BUTTON13", "KLLDRLQMAN", "?CLOSE");
    press(view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD006"));

    tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    tree->close();
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
