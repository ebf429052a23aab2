// The settlement consultations on the desktop: each opened from its node of the menu tree,
// the lines and totals of a settlement read, and pictures of both tabs kept.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>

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

// Stores one closed settlement with three lines and checks that two consultation windows show the
// same lines and totals for it. The header stays in the global LQE record while each line is
// added, because the lines take their link from it; it must therefore be filled before the first
// line. The windows are then played one after the other from the menu tree, and closing the tree
// lets the host return.
void line(const char* concept_code, double valor, const char* estado = " ") {
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.ESTADO = estado;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// A missing or different control gives a marker text instead of a null pointer, so a comparison
// fails with a readable value.
std::string label(QWidget* view, const char* use) {
  auto* l = qobject_cast<QLabel*>(ui::QtDisplay::control_widget(view, use));
  return l ? l->text().trimmed().toStdString() : "(no label)";
}

using DesktopConsultations = DemoDesktopTest;

TEST_F(DesktopConsultations, BothConsultationsOpenFromTheMenuTreeWithTheLinesAndTotals) {
  // A closed settlement of 1002 with a partial severance payment, a deduction and a line in
  // kind.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 30, 2026);
  LQE.F_LIQ = rt::date(5, 4, 2026);
  LQE.ESTADO = "2";
  LQE.MOT_RETIRO = "01";
  LQE.SAL_BAS_MES = 2500000;
  LQE.VLR_CES_PAR = 400000;
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  line("0104", 1250000);
  line("0203", 150000);
  // Status 2 keeps this line out of the total though it still counts as a row: 1,250,000 - 150,000
  // = 1,100,000, and less the 400,000 already paid, 700,000.
  line("0001", 90000, "2");

  bool played = false;
  const int rc = run_klld([&] {
    const struct {
      const char* node;
      const char* id;
      const char* title;
      const char* picture;
    } windows[] = {{"Liquidaciones &Generales", "LIQ020",
                    "Consultar Liquidación Definitiva General", "consultation_general.png"},
                   {"Liquidaciones &Confirmadas", "LIQ021",
                    "Consultar Liquidación Definitivas Confirmadas", "consultation_confirmed.png"}};
    for (const auto& w : windows) {
      WindowView* tree = wait_window("TREEAPP");
      ASSERT_NE(tree, nullptr) << "the menu tree did not show";
      open_node(tree, w.node);
      WindowView* view = wait_window(w.id);
      ASSERT_NE(view, nullptr) << w.id << " did not show";
      EXPECT_TRUE(titled(view, u8(w.title))) << view->windowTitle().toStdString();
      auto* headers = control<ListWidget>(view, "?LIST");
      auto* lines = control<ListWidget>(view, "?LIST:2");
      ASSERT_TRUE(headers && lines);
      ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() > 0; }, 5000));
      // Rows count from 1, so 0 means that no row matched; if several match, the last is taken.
      int row = 0;
      for (int r = 1; r <= headers->rows(); ++r)
        if (headers->cell(r, 1) == "1002" && headers->cell(r, 6) == "2") row = r;
      ASSERT_GT(row, 0) << w.id;
      pick(*headers, row);
      EXPECT_TRUE(QTest::qWaitFor([&] { return lines->rows() == 3; }, 5000)) << w.id;
      EXPECT_TRUE(settles([&] { return label(view, "?LOC:VALOR_LIQ") == "1,100,000.00"; }))
          << label(view, "?LOC:VALOR_LIQ");
      // Read without waiting, as the total above has already been waited for.
      EXPECT_EQ(label(view, "?LQE:VLR_CES_PAR"), "400,000.00");
      EXPECT_EQ(label(view, "?LOC:VALOR_LIQ:2"), "700,000.00");
      EXPECT_EQ(message_box(), nullptr);
      save(view, w.picture);
      press(view, "?CLOSE");
      ASSERT_TRUE(gone(w.id));
    }
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    tree->close();
    // A failed ASSERT leaves only the lambda, so this flag is set only when the whole script has
    // run.
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
