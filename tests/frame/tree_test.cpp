// The menu tree: its nodes, search, the start of each procedure on a thread of its own, the
// notifications to the host and the structure list it builds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "platform/db/scalar.h"
#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/ui/keys.h"
#include "shared/module_globals.h"
#include "suite/siblings/modules.h"

namespace {

using namespace std::chrono_literals;
using frametest::FrameTest;

// Both the window's caption and the root node are compared with this text, so it must match the
// program's spelling letter for letter.
constexpr const char* kTree = "Liquidaciones Definivas";

// The size of the level is the depth and its sign the state: -2 is a collapsed node at depth 2,
// and an expanded one has a positive level.
struct Node {
  std::string text;
  int level;
};

// The tests script the tree's window, run the tree and then look at three results: the rows it
// showed, the notifications it sent and the globals it left.
class Tree : public FrameTest {
 protected:
  // The globals and the mailbox outlive a test. The globals are blanked, and messages still
  // waiting are drained so that they are not counted as this test's notifications.
  void SetUp() override {
    FrameTest::SetUp();
    if (IsSkipped()) return;
    grant("Klldm:TreeApp");
    shipment("LD");
    ZEF.OCULTAARBOL = "";
    GLO.IND_CONVENIO = "";
    GLO.BOTON = "";
    GLO.ENVIO = "";
    GLO.MODULO = "";
    while (proc::receive()) {
    }
  }
  // Deletes before it inserts, so a test can call it again after the set-up and still leave a
  // single row.
  static void shipment(const char* code) {
    db::execute("DELETE FROM VSY");
    VSY.clear();
    VSY.ID = 1;
    VSY.ENVIO_LIQ = code;
    ASSERT_TRUE(VSY.add()) << VSY.driver_error();
  }
  // The tree's rows as the list shows them, read when the plan gets there.
  ui::ScriptDisplay::Plan& read_nodes(ui::ScriptDisplay::Plan& plan, std::vector<Node>& out) {
    // The step runs later, while the window is open, and writes through the reference: the vector
    // must live until the run ends. It is cleared first, so it holds one reading only.
    return plan.inspect([&out](ui::Window& w) {
      out.clear();
      for (const ui::Row& r : w["?LIST1"].rows())
        out.push_back({ui::text_of(r.cells.at(0).value), r.level});
    });
  }
  // The host's side: the notifications that reached thread 1.
  static std::vector<std::pair<int, std::int64_t>> notifications() {
    // Empties the mailbox and drops messages of other kinds, so a second call returns only what
    // has arrived since.
    std::vector<std::pair<int, std::int64_t>> out;
    while (auto m = proc::receive())
      if (m->kind == proc::Message::Kind::Notify) out.push_back({m->code, m->param});
    return out;
  }
};

// Indexes here count from 0, while the script's row numbers count from 1: nodes[3] is the row that
// other tests double-click as 4.
TEST_F(Tree, NodesCollapsedUnderTheRoot) {
  std::vector<Node> nodes;
  read_nodes(script().window(kTree), nodes).close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(nodes.size(), 32u);
  EXPECT_EQ(nodes[0].text, "Liquidaciones Definivas");
  EXPECT_EQ(nodes[0].level, -1);
  EXPECT_EQ(nodes[1].text, "Transaccion");
  EXPECT_EQ(nodes[1].level, -2);
  EXPECT_EQ(nodes[2].level, 3);
  EXPECT_EQ(nodes[3].text, "Liquidación Definitiva");
  EXPECT_EQ(nodes[27].text, "Importacion de Encabezados de Liquidacion");
  EXPECT_EQ(nodes[28].text, "Ayuda");
  EXPECT_EQ(nodes[28].level, -2);
  EXPECT_EQ(nodes[31].text, "Generar Ayuda sobre...");
  EXPECT_EQ(notifications(), (std::vector<std::pair<int, std::int64_t>>{{1, 0}}));
  EXPECT_EQ(script().windows()[0].caption, kTree);
}

TEST_F(Tree, AgreementSettlementsAndHelpNodesByTheUsersRights) {
  // This flag changes the settlement node's text to the one by agreement.
  GLO.IND_CONVENIO = "1";
  ZSPR.clear();
  ZSPR.APLICACION = frametest::kApp;
  ZSPR.PROCEDIMIENTO = "Klldm:TreeApp";
  // With this row the help nodes depend on the user's rights, and the grant below allows one of
  // them. The 28 rows ahead of the help branch plus that one make 29.
  ZSPR.SEGURIDAD = "1";
  ASSERT_TRUE(ZSPR.add());
  grant("WHA:BRWTHY");
  std::vector<Node> nodes;
  read_nodes(script().window(kTree), nodes).close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(nodes.size(), 29u);  // of the help branch, only the one allowed
  EXPECT_EQ(nodes[3].text, "Liquidación Definitiva Por Convenio");
  EXPECT_EQ(nodes[28].text, "Registro");
}

TEST_F(Tree, EachStartRunsOnANewThreadWithTheShipmentAndModuleSet) {
  std::vector<int> threads;
  script()
      .window(kTree)
      .press("?BUTTON7")
      .double_click("?LIST1", 10)  // "Generación a Nómina"
      .double_click("?LIST1", 10)
      .close();
  // One plan for each of the two starts; both note the thread their window runs on.
  for (int i = 0; i < 2; ++i)
    script()
        .window("WLGEN:WINNOVEDADES")
        .inspect([&](ui::Window& w) { threads.push_back(w.thread()); })
        .press("?Close");
  run(Klldm_TreeApp);
  // The started procedures run on their own threads and may outlast the tree, so they must finish
  // before the script and the list of threads are read.
  ASSERT_TRUE(proc::join_all(10s));
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_NE(threads[0], threads[1]);
  EXPECT_EQ(GLO.ENVIO.text(), "LD");
  EXPECT_EQ(GLO.MODULO.text(), "WNLD");
  EXPECT_EQ(notifications().size(), 1u);  // set-up only: the tree does not hide
}

// The test itself plays the host on its own thread while the tree runs on another, so each side
// has to wait for the other's messages.
TEST_F(Tree, HidesAfterAStartUntilTheHostShowsIt) {
  ZEF.OCULTAARBOL = "1";
  bool hidden_after_start = false, shown_again = false;
  // Written on the tree's thread and read on the host's, hence atomic.
  std::atomic<ui::Window*> window{nullptr};
  // The wait for 99999 holds the tree in its hidden state until the host posts that same code;
  // only then does the next step look at whether it is shown.
  script()
      .window(kTree)
      .inspect([&](ui::Window& w) { window = &w; })
      .press("?BUTTON7")
      .double_click("?LIST1", 24)  // "Parámetros de Liquidación"
      .wait_user(99999)
      .inspect([&](ui::Window& w) { shown_again = !w.hidden(); })
      .close();
  script().window("Parámetros de Liquidación Definitiva").press("?Cancel");
  grant("Wnld:frmVLD");
  // The tree is started directly on a thread here, so the script has to be installed as the
  // display by hand, before the start.
  ui::ScopedDisplay on(script());
  const int tree = proc::start(Klldm_TreeApp);
  // The host: set-up done (1), then hidden with the started thread (2); it shows the tree.
  std::vector<std::pair<int, std::int64_t>> got;
  // Other kinds of message are skipped. The time limit makes a notification that does not come
  // fail the test instead of blocking it.
  while (got.size() < 2) {
    auto m = proc::receive(5s);
    ASSERT_TRUE(m) << script().report();
    if (m->kind == proc::Message::Kind::Notify) got.push_back({m->code, m->param});
  }
  EXPECT_EQ(got[0], (std::pair<int, std::int64_t>{1, 0}));
  EXPECT_EQ(got[1].first, 2);
  // The parameter names the started procedure's thread, so it must be neither the tree's own nor
  // zero.
  EXPECT_NE(got[1].second, tree);
  EXPECT_NE(got[1].second, 0);
  // Has to be read before the post below, which makes the tree show itself again. The first
  // operand guards against a window that was not noted.
  hidden_after_start = window.load() && window.load()->hidden();
  proc::post(tree, 99999);
  ASSERT_TRUE(proc::join(tree, 10s));
  ASSERT_TRUE(proc::join_all(10s));
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(hidden_after_start);
  EXPECT_TRUE(shown_again);
}

// The shipment is reported before the node is looked at: the category gives that one message, and
// the settlement node gives it and then the one about availability, three in all.
TEST_F(Tree, MissingProcedureAndCategoryNodesStartNothing) {
  shipment("");
  script()
      .window(kTree)
      .press("?BUTTON7")
      .double_click("?LIST1", 2)  // "Transaccion": a category
      .answer("Envio de Liquidaciones Definitivas no definido", ui::Ok)
      .double_click("?LIST1", 4)  // "Liquidación Definitiva": not in this program
      .answer("Envio de Liquidaciones Definitivas no definido", ui::Ok)
      .answer("no está disponible", ui::Ok)
      .close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  const auto m = script().messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].request.caption, "");
  EXPECT_EQ(m[0].request.icon, ui::Icon::Hand);
  // Named as the person chose it, not by the procedure behind it.
  EXPECT_EQ(m[2].request.text,
            "La opción \"Liquidación Definitiva\" no está disponible en esta instalación");
  EXPECT_EQ(GLO.ENVIO.text(), "");
  // Just the tree's own window was opened, which shows that neither double-click started anything.
  EXPECT_EQ(script().windows().size(), 1u);
}

// A search matches part of a node's text and goes down from the current row. From row 22 nothing
// below contains definivas, so it asks, and Yes wraps round to row 1. With exact on, the whole
// text must match but case does not matter: informe finds nothing, INFORMES finds row 16.
TEST_F(Tree, SearchFromTheCurrentNodeAndAgainFromTheTop) {
  script()
      .window(kTree)
      .type("?LOC:FIND", "motivos")
      .expect("?LOC:FIND", "Motivos de Retiro")
      .expect("?LIST1", "22")
      .type("?LOC:FIND", "definivas")  // only the root has it
      .answer("not found.", ui::Yes)
      .expect("?LIST1", "1")
      .expect("?LOC:FIND", "Liquidaciones Definivas")
      .check("?LOC:EXACT")
      .type("?LOC:FIND", "informe")  // exact: no node is called just that
      .answer("not found.", ui::No)
      .expect("?LIST1", "1")
      .type("?LOC:FIND", "INFORMES")
      .expect("?LIST1", "16")
      .close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  const auto m = script().messages();
  // Only the two failed searches ask; the ones that find a node below the current row give no
  // message.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].request.text, "'definivas' not found.\r\n\r\nContinue search from beginning?");
  EXPECT_EQ(m[0].request.caption, "Search results");
  EXPECT_EQ(m[0].request.icon, ui::Icon::Question);
  EXPECT_EQ(m[0].request.buttons, ui::Yes | ui::No);
}

// The stored procedure is that of row 4, so the tree opens there, and with its branches expanded:
// no level is negative. On the way it records itself as the last procedure.
TEST_F(Tree, OpensOnTheProcedureThatRanLast) {
  ZEF.PROCESO = "Wnld:BrwLqe";
  std::vector<Node> nodes;
  read_nodes(script().window(kTree).expect("?LIST1", "4"), nodes).close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  for (const Node& n : nodes) EXPECT_GT(n.level, 0) << n.text;
  EXPECT_EQ(ZEF.PROCESO.text(), "Klldm:TreeApp");
}

// Rows that agree in parent index, parent code and child index become one entry. C1, C2 and C3
// give a single CCOSTO entry with a count of 3 and the first code, C1. AREA was added after C1 but
// comes first, so the list is sorted.
TEST_F(Tree, StructureListCountsTheChildrenOfEachParent) {
  GLO.QDTUP.free();
  auto row = [](const char* ip, const char* cp, const char* ih, const char* ch) {
    GLO.QDTUP.buf = {ip, cp, ih, ch};
    GLO.QDTUP.add();
  };
  row("DPTO", "D01", "CCOSTO", "C1");
  row("DPTO", "D01", "AREA", "A1");
  row("DPTO", "D01", "CCOSTO", "C2");
  row("DPTO", "D01", "CCOSTO", "C3");
  row("DPTO", "D01234567890123456789XYZ", "CCOSTO", "C4");
  script().window(kTree).close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();

  const auto list = GLO.LQDTUP.entries();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].INDICEHIJO, "AREA");
  EXPECT_EQ(list[1].INDICEHIJO, "CCOSTO");
  EXPECT_EQ(list[1].CODIGOHIJO, "C1");
  EXPECT_EQ(list[1].NRO, 3);
  EXPECT_EQ(list[2].CODIGOPAPA, "D0123456789012345678");  // cut to 20

  // Built already: a later first use keeps it as it is.
  GLO.QDTUP.free();
  frame::ensure_lqdtup();
  EXPECT_EQ(GLO.LQDTUP.records(), 3);
}

// The suite's start-up fills GLO:QDTUP from the user's company's DTUP rows, so a line form
// that comes first finds the same list the tree would build.
TEST_F(Tree, StructureListComesFromTheCompanysDependencies) {
  auto dep = [](const char* cia, const char* ip, const char* cp, const char* ih, const char* ch) {
    DTUP.clear();
    DTUP.COMPANIA = cia;
    DTUP.INDICEPAPA = ip;
    DTUP.CODIGOPAPA = cp;
    DTUP.INDICE = ih;
    DTUP.CODIGO = ch;
    ASSERT_TRUE(DTUP.add()) << DTUP.driver_error();
  };
  // The rows go in out of order on purpose: S1 is inserted after S2 yet must be the code shown. Of
  // the six rows, the two of C2 drop out and the remaining four form three groups.
  dep("C1", "Depto", "D02", "Seccion", "S9");
  dep("C1", "Depto", "D01", "Seccion", "S2");
  dep("C1", "Depto", "D01", "Seccion", "S1");
  dep("C1", "Depto", "D01", "Area", "A1");
  dep("C2", "Depto", "D01", "Area", "A0");  // another company's
  dep("C2", "Depto", "D03", "Area", "A3");
  GLO.CIAUSR = "C1";
  // A leftover row that the start-up has to discard, or it would show up as a fourth entry.
  GLO.QDTUP.buf = {"OLD", "OLD", "OLD", "OLD"};
  GLO.QDTUP.add();
  KF55_INIT(nullptr, nullptr);
  // A list that is already built is kept, so it must be forgotten before the new rows can show in
  // it.
  frame::detail::forget_lqdtup();
  frame::ensure_lqdtup();

  struct Row {
    std::string ip, cp, ih, ch;
    int nro;
  };
  const std::vector<Row> want = {{"Depto", "D01", "Area", "A1", 1},
                                 {"Depto", "D01", "Seccion", "S1", 2},
                                 {"Depto", "D02", "Seccion", "S9", 1}};
  const auto list = GLO.LQDTUP.entries();
  ASSERT_EQ(list.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(list[i].INDICEPAPA, want[i].ip) << i;
    EXPECT_EQ(list[i].CODIGOPAPA, want[i].cp) << i;
    EXPECT_EQ(list[i].INDICEHIJO, want[i].ih) << i;
    EXPECT_EQ(list[i].CODIGOHIJO, want[i].ch) << i;
    EXPECT_EQ(list[i].NRO, want[i].nro) << i;
    EXPECT_EQ(list[i].CAMPO_INDICEPAPA, "") << i;
  }
  // Company, source rows and list are all shared by later tests, so none of them may stay filled.
  GLO.CIAUSR = "";
  GLO.QDTUP.free();
  frame::detail::forget_lqdtup();
}

// Esc leaves the tree as its exit button does: only while that button may be pressed.
TEST_F(Tree, EscapeDoesWhatTheExitButtonDoes) {
  for (const char* boton : {"", "S"}) {
    // Each pass gets its own script; the refusal expected in one must not count as a failure in
    // the other.
    new_script();
    GLO.BOTON = boton;
    script().window(kTree).key(ui::key::Esc);
    run(Klldm_TreeApp);
    const auto failures = script().failures();
    if (*boton) {
      EXPECT_TRUE(script().ok()) << script().report();
    } else {
      // Refused while the exit button is disabled (the script then closes the tree itself).
      ASSERT_EQ(failures.size(), 1u) << script().report();
      // The failure text names the button that owns the key, which tells this refusal apart from
      // any other failure of the script.
      EXPECT_NE(failures[0].find("Esc belongs to ?BUTTON3"), std::string::npos) << failures[0];
    }
  }
}

}  // namespace
