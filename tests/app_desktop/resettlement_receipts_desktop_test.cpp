// The re-settlement receipt windows on the desktop, opened by name as the host opens them (the
// registers' print buttons are not there yet): both windows show, and the special receipt of an
// automatic re-settlement of the demo company is previewed, with pictures of the window and of
// the preview's first page.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "platform/proc/registry.h"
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

void line(const char* concept_code, double valor, double reliq) {
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.VALOR_RELIQ = reliq;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

using DesktopResettlementReceipts = DemoDesktopTest;

TEST_F(DesktopResettlementReceipts, BothWindowsOpenAndTheSpecialReceiptIsPreviewed) {
  // An authorised automatic re-settlement of 1002 in the last thirty days.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 20, 2026);
  LQE.F_LIQ = rt::date(4, 25, 2026);
  LQE.ESTADO = "1";
  LQE.INDRELIQ = "1";
  LQE.MOT_RETIRO = "01";
  LQE.SAL_BAS_MES = 2500000;
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  line("0104", 1350000, 1250000);
  line("0203", 160000, 150000);

  bool played = false;
  const int rc = run_klld([&] {
    ASSERT_NE(proc::start_procedure("Klld:WinRptLqeRlqManual"), 0);
    WindowView* manual = wait_window("KLLDRLQMAN");
    ASSERT_NE(manual, nullptr) << "the manual window did not show";
    EXPECT_TRUE(titled(manual, u8("Informes de Reliquidacion Manuales")));
    save(manual, "resettlement_receipts_manual.png");
    EXPECT_EQ(cut_captions(manual), std::vector<std::string>{});
    press(manual, "?CLOSE");
    ASSERT_TRUE(gone("KLLDRLQMAN"));

    ASSERT_NE(proc::start_procedure("Klld:WinRptLqeRlq"), 0);
    WindowView* view = wait_window("KLLDRLQ");
    ASSERT_NE(view, nullptr) << "the window did not show";
    EXPECT_TRUE(titled(view, u8("Informes de Reliquidacion Liquidaciones")));
    save(view, "resettlement_receipts.png");
    EXPECT_EQ(cut_captions(view), std::vector<std::string>{});
    press(view, "?ESPECIAL");
    WindowView* criteria = wait_window("KLLD003");
    ASSERT_NE(criteria, nullptr) << "the classification window did not show";
    press(criteria, "?Button3");
    EXPECT_EQ(answer_box(), "No Indico Clasificacion");
    WindowView* output = wait_window("O_GETDEV");
    ASSERT_NE(output, nullptr) << "the output dialog did not show";
    press(output, "?OK");
    WindowView* preview = wait_window("PrintPreview", 30000);
    ASSERT_NE(preview, nullptr) << "the preview did not show";
    QTest::qWait(500);
    save(preview, "rptlqerlqesp_pagina1.png");
    press(preview, "?Cerrar");
    ASSERT_TRUE(gone("PrintPreview"));
    EXPECT_EQ(message_box(), nullptr);
    press(view, "?CLOSE");
    ASSERT_TRUE(gone("KLLDRLQ"));
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
