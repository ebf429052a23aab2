// The payment sheets and the concept totals on the desktop: the detailed sheet from its node of
// the menu tree, the summarised one and the concept totals from their launchers, each through
// the classification and the output dialog to the preview, with a picture of each first page
// kept.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "platform/proc/registry.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/window_view.h"
#include "platform/rt/date.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using namespace desktoptest;

void line(const char* concept_code, double valor, const char* estado = " ") {
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.HORAS = 8;
  LQD.ESTADO = estado;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// The classification without criteria, the output dialog as it comes, then the preview: its
// picture kept and closed.
void through_to_the_preview(const char* picture) {
  WindowView* cla = wait_window("KLLD003");
  ASSERT_NE(cla, nullptr) << "the classification did not show";
  press(cla, "?Button3");
  EXPECT_EQ(answer_box(), "No Indico Clasificacion");
  WindowView* dialog = wait_window("O_GETDEV");
  ASSERT_NE(dialog, nullptr) << "the output dialog did not show";
  press(dialog, "?OK");
  WindowView* preview = wait_window("PrintPreview", 20000);
  ASSERT_NE(preview, nullptr) << "the preview did not show";
  QTest::qWait(500);
  save(preview, picture);
  press(preview, "?Cerrar");
  ASSERT_TRUE(gone("PrintPreview"));
}

using DesktopPaymentSheets = DemoDesktopTest;

TEST_F(DesktopPaymentSheets, BothSheetsReachThePreview) {
  // A pending settlement of 1002 a year before the demo's month, with a deduction and a line
  // in kind.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 30, 2025);
  LQE.F_LIQ = rt::date(5, 4, 2025);
  LQE.ESTADO = " ";
  LQE.SAL_BAS_MES = 2500000;
  LQE.DIAS_P_C = 120;
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  line("0104", 1250000);
  line("0203", 150000);
  line("0001", 90000, "2");
  GLO.CODESTADO = "";

  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Informes Planilla por conceptos");
    WindowView* view = wait_window("WINCPTLQE");
    ASSERT_NE(view, nullptr) << "wnld:WinCptLqe did not show";
    EXPECT_TRUE(titled(view, u8("Informe de Conceptos de Liquidaciones Definitivas ")));
    type_into(view, "?GLO:F_D", "01.04.2025");
    type_into(view, "?GLO:F_H", "30.04.2025");
    type_into(view, "?GLO:DESDE_CPT", "0001");
    type_into(view, "?GLO:HASTA_CPT", "0203");
    EXPECT_EQ(message_box(), nullptr);
    save(view, "wincptlqe_window.png");
    EXPECT_EQ(cut_captions(view), std::vector<std::string>{});
    press(view, "?INFORME");
    through_to_the_preview("payment_sheet_detailed.png");
    press(view, "?CLOSE");
    ASSERT_TRUE(gone("WINCPTLQE"));

    // The summarised sheet's launcher, as the general reports window opens it.
    ASSERT_NE(proc::start_procedure("Klld:WinCptLqe", "", 1 << 20), 0);
    WindowView* sheets = wait_window("KLLDWINCPTLQE");
    ASSERT_NE(sheets, nullptr) << "Klld:WinCptLqe did not show";
    save(sheets, "klld_wincptlqe_window.png");
    EXPECT_EQ(cut_captions(sheets), std::vector<std::string>{});
    press(sheets, "?RESUMIDO");
    through_to_the_preview("payment_sheet_summarised.png");
    press(sheets, "?CLOSE");
    ASSERT_TRUE(gone("KLLDWINCPTLQE"));

    // The concept totals' launcher, as the general reports window opens it.
    ASSERT_NE(proc::start_procedure("Klld:WinTotCptLqe", "", 1 << 20), 0);
    WindowView* totals = wait_window("WINTOTCPTLQE");
    ASSERT_NE(totals, nullptr) << "Klld:WinTotCptLqe did not show";
    EXPECT_TRUE(titled(totals, u8("Totales de Conceptos de Liquidación Definitivas")));
    save(totals, "wintotcptlqe_window.png");
    EXPECT_EQ(cut_captions(totals), std::vector<std::string>{});
    press(totals, "?INFORME");
    through_to_the_preview("concept_totals.png");
    press(totals, "?CLOSE");
    ASSERT_TRUE(gone("WINTOTCPTLQE"));
    tree->close();
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
