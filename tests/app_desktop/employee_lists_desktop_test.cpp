// The employee lists on the desktop: KLIQ600 opened from the menu tree, each list run after
// the classification window and the output dialog, and a picture of the window and of each
// list's first page in the preview kept for a person to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <string>

#include "platform/qt/window_view.h"
#include "platform/rt/date.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/output_folder.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using namespace desktoptest;

using DesktopEmployeeLists = DemoDesktopTest;

TEST_F(DesktopEmployeeLists, BothListsRunFromTheMenuTreeToTheirPreview) {
  // A closed settlement of 1002 retired ten days ago, inside the window's default range.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 20, 2026);
  LQE.F_LIQ = rt::date(4, 22, 2026);
  LQE.F_INGRESO = rt::date(2, 1, 2019);
  LQE.CCOSTO = "CC01";
  LQE.ESTADO = "2";
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = "0104";
  LQD.VALOR = 1250000;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
  suite::set_output_folder(folder_.string());

  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Informes de Liquidación");
    WindowView* window = wait_window("KLIQ600");
    ASSERT_NE(window, nullptr) << "KLIQ600 did not show";
    EXPECT_TRUE(titled(window, u8("Informes de Liquidaciones")));
    save(window, "kliq600_window.png");
    EXPECT_EQ(cut_captions(window), std::vector<std::string>{});
    const struct {
      const char* button;
      const char* picture;
    } lists[] = {{"?Button3", "liq630r_first_page.png"}, {"?Button4", "liq640_first_page.png"}};
    for (const auto& l : lists) {
      press(window, l.button);
      WindowView* criteria = wait_window("KLLD003");
      ASSERT_NE(criteria, nullptr) << l.button;
      press(criteria, "?Button3");
      EXPECT_EQ(answer_box(), "No Indico Clasificacion");
      WindowView* output = wait_window("O_GETDEV");
      ASSERT_NE(output, nullptr) << l.button;
      auto* destination = control<QComboBox>(output, "?ZEF:DESTINO");
      ASSERT_NE(destination, nullptr);
      const int archivo = destination->findText(QStringLiteral("Archivo"));
      ASSERT_GE(archivo, 0);
      destination->setCurrentIndex(archivo);
      emit destination->activated(archivo);
      press(output, "?OK");
      WindowView* preview = wait_window("PrintPreview");
      ASSERT_NE(preview, nullptr) << l.button;
      auto* image = control<QLabel>(preview, "?Imagen");
      ASSERT_TRUE(image);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !image->pixmap().isNull(); }, 5000));
      save(preview, l.picture);
      press(preview, "?Cerrar");
      ASSERT_TRUE(gone("PrintPreview"));
    }
    EXPECT_EQ(message_box(), nullptr);
    press(window, "?Close");
    ASSERT_TRUE(gone("KLIQ600"));
    tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr);
    tree->close();
    played = true;
  });
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(played);
}

}  // namespace
