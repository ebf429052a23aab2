// The road of one settlement on the desktop, as a clerk walks it on the demo company: the main
// browse, "Liquida", "Imprime" to a PDF, "Autoriza" with posting, the posted browse, its
// "Devolución", and the settlement pending again and listed among the reversed ones.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/os/open_file.h"
#include "platform/proc/thread.h"
#include "platform/qt/list_widget.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/voucher_file.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace desktoptest;

// The row of the list whose first column is the employee (0 when none).
int row_of(const ListWidget& list, const char* employee) {
  for (int r = 1; r <= list.rows(); ++r)
    if (list.cell(r, 1) == employee) return r;
  return 0;
}

bool lists(const ListWidget& list, const char* employee) {
  return settles([&] { return row_of(list, employee) > 0; });
}
bool lists_not(const ListWidget& list, const char* employee) {
  return settles([&] { return list.rows() > 0 && row_of(list, employee) == 0; });
}

// Answers every box that shows until the window is gone; their texts in order.
std::vector<std::string> answer_until_gone(const char* id, int ms = 60000) {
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
      ms);
  return boxes;
}

// A browse opened from its node of the menu tree, with its lists of headers and of lines.
struct Browse {
  WindowView* view = nullptr;
  ListWidget* headers = nullptr;
  ListWidget* lines = nullptr;
};

Browse open_browse(const char* caption, const char* id) {
  Browse b;
  WindowView* tree = wait_window("TREEAPP");
  if (!tree) return b;
  open_node(tree, caption);
  if ((b.view = wait_window(id))) {
    b.headers = control<ListWidget>(b.view, "?LIST");
    b.lines = control<ListWidget>(b.view, "?LIST:2");
  }
  return b;
}

// Presses the button that opens the action window id, keeps its picture, accepts it and
// answers every box until it is gone; the boxes' texts. A window that did not open fails.
std::vector<std::string> run_action(WindowView* from, const char* button, const char* id,
                                    const char* accept, const char* picture) {
  press(from, button);
  WindowView* window = wait_window(id);
  EXPECT_NE(window, nullptr) << id << " did not show";
  if (!window) return {"(no window " + std::string(id) + ")"};
  save(window, picture);
  press(window, accept);
  return answer_until_gone(id);
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "[" + s + "] ";
  return out;
}

std::string text_of_pdf(const fs::path& pdf) {
  const fs::path txt = fs::path(pdf).replace_extension(".txt");
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  if (std::system(cmd.c_str()) != 0) return "(pdftotext failed)";
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopRoad : public DemoDesktopTest {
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
  }
  void TearDown() override {
    os::set_opener({});
    DemoDesktopTest::TearDown();
  }

  // The files opened since the last call.
  std::vector<std::string> opened() { return std::exchange(opened_, {}); }

  std::vector<std::string> opened_;
};

double number(const std::string& sql) {
  return db::scalar_number(sql);
}

TEST_F(DesktopRoad, AClerkSettlesPrintsPostsAndReversesASettlement) {
  const int cns = static_cast<int>(number("SELECT CNS FROM LQE WHERE EMPLEADO = '1005'"));
  ASSERT_GT(cns, 0);
  const std::string of = " WHERE CNS_LQE = " + std::to_string(cns);
  std::vector<std::string> computed, printed, authorised, reversed;
  std::string pdf;
  bool played = false;
  const int rc = run_klld([&] {
    Browse main = open_browse("Liquidación Definitiva", "KLLD051");
    ASSERT_TRUE(main.headers && main.lines) << "the settlement browse did not show";
    ASSERT_TRUE(lists(*main.headers, "1005"));
    pick(*main.headers, row_of(*main.headers, "1005"));

    // "Liquida": the computation of the settlement chosen.
    computed =
        run_action(main.view, "?BUTTON7", "KLLD026", "?BUTTON2", "road_computation_window.png");
    ASSERT_EQ(find_view("KLLD026"), nullptr) << joined(computed);
    // The run log in the program's own window, ending with what the computation did.
    QWidget* log = wait_text_window();
    ASSERT_NE(log, nullptr) << "the run log did not open";
    save(log, "road_computation_log.png");
    EXPECT_TRUE(text_of_window(log)->toPlainText().contains(" Liquidaciones calculadas 1 "));
    log->close();
    EXPECT_TRUE(opened().empty()) << "the run log went to the file opener";
    EXPECT_TRUE(settles([&] { return main.lines->rows() > 0; }));

    // "Imprime": the settlement's document as a PDF, shown with the file opener.
    printed = run_action(main.view, "?BUTTON13", "KLLD023", "?BUTTON2", "road_print_window.png");
    for (const std::string& f : opened())
      if (fs::path(f).extension() == ".pdf") pdf = f;

    // "Autoriza" with the demo's posting switch on: posted, and off the pending list.
    pick(*main.headers, row_of(*main.headers, "1005"));
    authorised =
        run_action(main.view, "?BUTTON8", "KLLD011", "?Button2", "road_authorisation_window.png");
    EXPECT_TRUE(lists_not(*main.headers, "1005")) << joined(authorised);
    press(main.view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD051"));

    // The posted browse lists it with its lines.
    const Browse posted = open_browse("Devolución De Liquidaciones Definitivas", "KLLD065");
    ASSERT_TRUE(posted.headers && posted.lines) << "the posted browse did not show";
    ASSERT_TRUE(lists(*posted.headers, "1005"));
    pick(*posted.headers, row_of(*posted.headers, "1005"));
    EXPECT_TRUE(settles([&] { return posted.lines->rows() > 0; }));
    save(posted.view, "road_posted_browse.png");

    // "Devolución": the run window on it, dated today, accepted; it leaves the posted list.
    reversed =
        run_action(posted.view, "?BUTTON8", "KLLD066", "?BUTTON2", "road_reversal_window.png");
    if (QWidget* reversal_log = wait_text_window()) reversal_log->close();
    EXPECT_TRUE(lists_not(*posted.headers, "1005")) << joined(reversed);
    press(posted.view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD065"));

    // Pending again in the main browse, and among the reversed settlements.
    main = open_browse("Liquidación Definitiva", "KLLD051");
    ASSERT_NE(main.headers, nullptr);
    EXPECT_TRUE(lists(*main.headers, "1005"));
    press(main.view, "?CLOSE");
    ASSERT_TRUE(gone("KLLD051"));
    const Browse returned = open_browse("Liquidaciones Definitivas Devueltas", "KLLD068");
    ASSERT_NE(returned.headers, nullptr) << "the browse of reversed settlements did not show";
    EXPECT_TRUE(lists(*returned.headers, "1005"));
    save(returned.view, "road_reversed_browse.png");
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;

  // The PDF holds the settlement: the employee and every line's value as the lines hold it.
  ASSERT_FALSE(pdf.empty()) << "no PDF was opened; boxes: " << joined(printed);
  const std::string text = text_of_pdf(pdf);
  EXPECT_NE(text.find("1005"), std::string::npos) << text;
  LQD.clear();
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD" + of + " ORDER BY CONCEPTO"));
  int line_count = 0;
  while (LQD.next()) {
    ++line_count;
    const std::string value = rt::trim(rt::format(LQD.VALOR.value(), "@n-15.2"));
    EXPECT_NE(text.find(value), std::string::npos) << LQD.CONCEPTO.text() << " " << value;
  }
  EXPECT_GT(line_count, 0);

  // Back to pending, marked as reversed, the employee active again.
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  EXPECT_EQ(LQE.ESTADO.text(), "") << joined(authorised) << joined(reversed);
  EXPECT_EQ(LQE.OBSERVACION.text(), "D");
  EXPECT_EQ(number("SELECT COUNT(*) FROM ACU WHERE EMPLEADO = '1005'"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '1005' AND ESTADO = ' '"), 1);
}

}  // namespace
