// The payment relation by break on the desktop: from the menu tree through the general reports
// window and the payment relation window to its preview, with a picture of its first page kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <string>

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

void line(const char* concept_code, double valor) {
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.ESTADO = " ";
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// The output dialog as it comes, then the preview: its picture kept and closed.
void to_the_preview(const char* picture) {
  WindowView* dialog = wait_window("O_GETDEV");
  ASSERT_NE(dialog, nullptr) << "the output dialog did not show: " << answer_box(1000);
  press(dialog, "?OK");
  WindowView* preview = wait_window("PrintPreview", 20000);
  ASSERT_NE(preview, nullptr) << "the preview did not show";
  QTest::qWait(500);
  save(preview, picture);
  press(preview, "?Cerrar");
  ASSERT_TRUE(gone("PrintPreview"));
}

using DesktopPaymentRelations = DemoDesktopTest;

TEST_F(DesktopPaymentRelations, TheRelationByBreakReachesThePreviewFromTheMenuTree) {
  // An authorised settlement of 1002 in April 2025, paid into its bank account.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 30, 2025);
  LQE.F_LIQ = rt::date(5, 4, 2025);
  LQE.ESTADO = "2";
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  line("0104", 1250000);
  line("0203", 150000);

  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Informes Grales Definitiva");
    WindowView* general = wait_window("KLLD061");
    ASSERT_NE(general, nullptr) << "Klld:WinRptLQE did not show";
    type_into(general, "?GLO:F_D", "01.04.2025");
    type_into(general, "?GLO:F_H", "30.04.2025");
    save(general, "winrptlqe_window.png");
    EXPECT_EQ(cut_captions(general), std::vector<std::string>{});
    press(general, "?BUTTON3");
    WindowView* relation = wait_window("KLLD062");
    ASSERT_NE(relation, nullptr) << "Klld:RelPago did not show";
    save(relation, "payment_relation_window.png");
    EXPECT_EQ(cut_captions(relation), std::vector<std::string>{});

    // "Definida": the classification left without criteria, then the relation by break.
    auto* grouping = control<QComboBox>(relation, "?GLO:CLA_REL");
    ASSERT_NE(grouping, nullptr);
    const int defined = grouping->findText(QStringLiteral("Definida"));
    ASSERT_GE(defined, 0);
    grouping->setCurrentIndex(defined);
    emit grouping->activated(defined);
    press(relation, "?OK");
    WindowView* criteria = wait_window("KLLD003");
    ASSERT_NE(criteria, nullptr) << "the classification did not show";
    press(criteria, "?Button3");
    EXPECT_EQ(answer_box(), "No Indico Clasificacion");
    to_the_preview("relpagliqdef_first_page.png");

    press(relation, "?CLOSE");
    ASSERT_TRUE(gone("KLLD062"));
    press(general, "?CLOSE");
    ASSERT_TRUE(gone("KLLD061"));
    tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    tree->close();
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
