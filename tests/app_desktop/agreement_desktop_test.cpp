// The register of settlements by collective agreement on the desktop, with agreement mode
// turned on in the settings file: opened from its node of the menu tree, a header typed in its
// form under an agreement and a contract, computed, the windows of the other buttons opened,
// printed and authorised, and pictures of the windows kept.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/os/open_file.h"
#include "platform/qt/list_widget.h"
#include "platform/qt/qt_display.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/voucher_file.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

using namespace desktoptest;
using ui::qtview::ListWidget;
using ui::qtview::WindowView;

std::string label(QWidget* view, const char* use) {
  auto* l = qobject_cast<QLabel*>(ui::QtDisplay::control_widget(view, use));
  return l ? l->text().trimmed().toStdString() : "(no label)";
}

int row_of(const ListWidget& list, const char* employee) {
  for (int r = 1; r <= list.rows(); ++r)
    if (list.cell(r, 1) == employee) return r;
  return 0;
}

// The boxes shown until the window is gone, each answered with its default button.
std::vector<std::string> answer_until_gone(const char* id) {
  std::vector<std::string> boxes;
  (void)QTest::qWaitFor(
      [&] {
        if (QMessageBox* box = message_box()) {
          boxes.push_back(box->text().toStdString());
          QAbstractButton* ok =
              box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
          QTest::mouseClick(ok, Qt::LeftButton);
        }
        return find_view(id) == nullptr && message_box() == nullptr;
      },
      60000);
  return boxes;
}

class DesktopAgreement : public DemoDesktopTest {
 protected:
  void SetUp() override {
    DemoDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    suite::set_run_log_file((folder_ / "RRU.TXT").string());
    shared::set_output_folder(folder_.string());
    os::set_opener([this](const std::string& file) {
      opened_.push_back(file);
      return os::kOpenerOk;
    });
    // A settings file of the test's own: the other runs in the build folder keep theirs.
    fw::INIClass& settings = frame::module_settings();
    settings_before_ = settings.FileName();
    settings.Init((folder_ / "KLLD.INI").string());
    ASSERT_TRUE(settings.Update("Convenios", "Activo", "1"));
  }
  void TearDown() override {
    if (!settings_before_.empty()) frame::module_settings().Init(settings_before_);
    os::set_opener({});
    DemoDesktopTest::TearDown();
  }
  std::string settings_before_;
  std::vector<std::string> opened_;
};

TEST_F(DesktopAgreement, TheNodeOpensTheRegisterWhereAHeaderIsTypedAndComputed) {
  std::vector<std::string> form_boxes, computed, printed, authorised;
  std::string total, convenio;
  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Liquidación Definitiva Por Convenio");
    WindowView* view = wait_window("KLLD019");
    ASSERT_NE(view, nullptr) << "the agreement register did not show";
    auto* headers = control<ListWidget>(view, "?LIST");
    auto* lines = control<ListWidget>(view, "?LIST:2");
    ASSERT_TRUE(headers && lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() > 0; }, 5000));
    save(view, "agreement_register.png");

    // "&Insertar": 1037 under the textile agreement with its contract.
    press(view, "?INSERT");
    WindowView* form = wait_window("KLLD027");
    ASSERT_NE(form, nullptr) << "the header form did not show";
    type_into(form, "?LQE:EMPLEADO", "1037");
    type_into(form, "?LQE:CONVENIO", "CTEX");
    type_into(form, "?LQE:FORMAPAGO", "07");
    type_into(form, "?LQE:CNSEMPZ", "1");
    // The contract's dates and the employee's periods and bank shown.
    auto* hired = control<QLineEdit>(form, "?LQE:F_INGRESO");
    auto* bank = control<QLineEdit>(form, "?LQE:BANCO");
    ASSERT_TRUE(hired && bank);
    EXPECT_TRUE(settles([&] { return !hired->text().isEmpty() && !bank->text().isEmpty(); }));
    save(form, "agreement_header_form.png");
    press(form, "?OK");
    form_boxes = answer_until_gone("KLLD027");
    ASSERT_TRUE(settles([&] { return row_of(*headers, "1037") > 0; }));

    // "Liquida" on it: the computation's window, accepted; its lines come up.
    pick(*headers, row_of(*headers, "1037"));
    press(view, "?BUTTON7");
    WindowView* run = wait_window("KLLD026");
    ASSERT_NE(run, nullptr) << "the computation did not show";
    press(run, "?BUTTON2");
    computed = answer_until_gone("KLLD026");
    if (QWidget* log = wait_text_window()) log->close();
    EXPECT_TRUE(settles([&] { return lines->rows() > 0; }));
    total = label(view, "?LOC:VALOR_LIQ");
    save(view, "agreement_register_computed.png");

    // The windows the other buttons open, each left as it came.
    const struct {
      const char* button;
      const char* id;
      const char* leave;
    } looks[] = {{"?BUTTON12", "KLLD015", "?Close"},
                 {"?INSERT:2", "KLLD028", "?Cancel"},
                 {"?CHANGE:2", "KLLD028", "?Cancel"},
                 {"?CHANGE", "KLLD027", "?Cancel"},
                 {"?BUTTON14", "WINBORRALQD", "?CLOSE"}};
    for (const auto& l : looks) {
      pick(*headers, row_of(*headers, "1037"));
      press(view, l.button);
      WindowView* w = wait_window(l.id);
      ASSERT_NE(w, nullptr) << l.button << " did not open " << l.id;
      press(w, l.leave);
      ASSERT_TRUE(gone(l.id)) << l.id;
    }

    // "Imprime": the settlement's document, with the agreement left for the print formats.
    pick(*headers, row_of(*headers, "1037"));
    press(view, "?BUTTON13");
    WindowView* print = wait_window("KLLD023");
    ASSERT_NE(print, nullptr) << "the printing did not show";
    press(print, "?BUTTON2");
    printed = answer_until_gone("KLLD023");
    convenio = GLO.CONVENIO.text();

    // "Autoriza": with the demo's posting switch on the settlement is posted and leaves.
    pick(*headers, row_of(*headers, "1037"));
    press(view, "?BUTTON8");
    WindowView* authorise = wait_window("KLLD011");
    ASSERT_NE(authorise, nullptr) << "the authorisation did not show";
    press(authorise, "?Button2");
    authorised = answer_until_gone("KLLD011");
    EXPECT_TRUE(settles([&] { return headers->rows() > 0 && row_of(*headers, "1037") == 0; }));
    press(view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD019"));
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_TRUE(form_boxes.empty()) << form_boxes.front();

  // The header as the form wrote it: the contract's dates, division and project.
  db::Table<LQERecord> h;
  ASSERT_TRUE(h.sql("SELECT * FROM LQE WHERE EMPLEADO = '1037'"));
  ASSERT_TRUE(h.next());
  EMPZ.clear();
  EMPZ.CNSEMPZ = 1;
  ASSERT_TRUE(EMPZ.get(EMPZ.EMPZLLAVE0));
  EXPECT_EQ(h.CONVENIO.text(), "CTEX");
  EXPECT_EQ(h.CNSEMPZ.value(), 1);
  EXPECT_EQ(h.F_INGRESO.value(), EMPZ.F_INICIO.value());
  EXPECT_EQ(h.F_RETIRO.value(), EMPZ.F_RETIRO.value());
  EXPECT_EQ(h.DIVISION.text() + "/" + h.PROYECTO.text(), "EXP/P002");
  EXPECT_GT(db::scalar_number("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " +
                              std::to_string(h.CNS.value())),
            0)
      << (computed.empty() ? "" : computed.front());
  EXPECT_EQ(convenio, "CTEX");
  EXPECT_EQ(std::count_if(opened_.begin(), opened_.end(),
                          [](const std::string& f) {
                            return std::filesystem::path(f).extension() == ".pdf";
                          }),
            1);
  EXPECT_EQ(h.CNS.value() > 0 ? db::scalar_number("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2' "
                                                  "AND CNS = " +
                                                  std::to_string(h.CNS.value()))
                              : 0,
            1)
      << (authorised.empty() ? "" : authorised.front());
  // The total shown: earnings less deductions, lines in kind left out.
  const double sum = db::scalar_number(
      "SELECT SUM(CASE WHEN CPT.TIPO = '1' THEN LQD.VALOR ELSE -LQD.VALOR END) FROM LQD "
      "LEFT JOIN CPT ON CPT.CONCEPTO = LQD.CONCEPTO WHERE LQD.ESTADO <> '2' AND LQD.CNS_LQE = " +
      std::to_string(h.CNS.value()));
  EXPECT_EQ(total, rt::trim(rt::format(sum, "@n-15.2")));
}

}  // namespace
