// The deletion window: both scopes, with and without the headers, the unlinking of what a
// deleted automatic re-settlement revised, the Global guards and the progress.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Runs the deletion window against real rows and counts what is left in LQE (headers) and LQD
// (lines). A test writes its settlements, and run_on_header loads one of them into the thread's
// buffer, because the window works on the header found there. In the Particular scope only that
// header is at stake; in the Global scope it merely opens the window, and the pending headers are
// searched for. The remaining tests stop the deletion half way, by a right, a refusal, a running
// posting or a database rule, and check that no header loses part of its lines.
class Deletion : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    employee("E3", "RUIZ", "EVA", "CIA2");
  }
  std::string lines_of(int cns) { return fmt::format("CNS_LQE = {}", cns); }
};

TEST_F(Deletion, ParticularTakesTheComputedLinesOrTheHeaderWithAllItsLines) {
  for (const bool with_header : {false, true}) {
    SCOPED_TRACE(with_header ? "con encabezado" : "sin encabezado");
    dbtest::empty_tables();
    BrowseTest::SetUp();
    employee("E1", "PEREZ", "ANA");
    const int a = header({.employee = "E1", .estado = "X"});
    line(a, "E1", "0010", 100);
    line(a, "E1", "0020", 50);
    line(a, "E1", "0030", 7, "1");                              // typed by hand
    line(a, "E1", "0040", 9, " ", " ", rt::date(1, 31, 2024));  // another date: not its line
    const int b = header({.employee = "E2"});
    line(b, "E2", "0010", 1);

    new_script();
    auto& plan = script()
                     .window("Borra Liquidación")
                     .expect("?LOC:EMPLEADO", "E1")
                     .expect("?LOC:NOMBRE", "PEREZ ANA")
                     .expect("?GLO:TIPO_LIQ", "Particular");
    // This box alone decides whether the header and its typed lines go as well.
    if (with_header) plan.check("?LOC:BORRAENC");
    plan.press("?BUTTON2");
    run_on_header(a, [] { Wnld_WinBorraLQD(); });
    ASSERT_TRUE(script().ok()) << script().report();

    EXPECT_EQ(count("LQE", fmt::format("CNS = {}", a)), with_header ? 0 : 1);
    EXPECT_EQ(count("LQD", lines_of(a) + " AND MANUAL_ = ' '"), 1);  // the other date's
    EXPECT_EQ(count("LQD", lines_of(a) + " AND MANUAL_ = '1'"), with_header ? 0 : 1);
    EXPECT_EQ(count("LQD", lines_of(b)), 1);
    // The progress counts what goes and stays at the end; the run leaves it at 0 for the next.
    const V progress = script().shown("Borra Liquidación", "?GLO:TREG");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "100");
    EXPECT_EQ(GLO.TREG.get(), 0);
  }
}

// Pending headers of several kinds; returns the numbers of those a Global run takes.
struct GlobalCase {
  // Only pending and reliq are taken. The others are left for one reason each: revised is in state
  // "2", authorised has a financial number, payroll is in state "1", other_company belongs to CIA2
  // and restricted is hidden from ANA by the stored condition.
  int pending, reliq, revised, authorised, payroll, other_company, restricted;
};

// Tests call build() first, then set build_first_ to the header the window opens on, and only then
// run_global(), which reads it.
class GlobalDeletion : public Deletion {
 protected:
  // Writes seven headers and twelve lines. Six of the headers get one computed and one typed line,
  // so a count of 2 means untouched and 1 means that only the computed line went. The revised
  // settlement gets none.
  GlobalCase build() {
    GlobalCase c{};
    variable("EmpXCia", "1", "Numerica");
    ZSSV.clear();
    ZSSV.USUARIO = "ANA";
    ZSSV.TABLA = "LQE";
    ZSSV.CONDICION = "LQE.EMPLEADO <> 'E4'";
    EXPECT_TRUE(ZSSV.add()) << ZSSV.driver_error();
    employee("E4", "SOSA", "RITA");
    c.pending = header({.employee = "E1"});
    c.revised = header({.employee = "E2", .retired = rt::date(3, 31, 2024), .estado = "2"});
    c.reliq = header({.employee = "E2", .indreliq = "1"});
    // The link needs the number of a header written after this one, so the row is read again by
    // its key and updated.
    LQE.clear();
    LQE.CNS = c.revised;
    EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.CNS_RELIQ = c.reliq;
    EXPECT_TRUE(LQE.put());
    c.authorised =
        header({.employee = "E1", .retired = rt::date(1, 31, 2024), .financiero = "MBC 7"});
    c.payroll = header({.employee = "E1", .retired = rt::date(2, 29, 2024), .estado = "1"});
    c.other_company = header({.employee = "E3"});
    c.restricted = header({.employee = "E4"});
    for (int h : {c.pending, c.reliq, c.authorised, c.payroll, c.other_company, c.restricted}) {
      LQE.clear();
      LQE.CNS = h;
      EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
      // The line takes the date of its own header. With the builder's default date the lines of
      // the authorised and payroll headers would not be tied to them, and their survival would
      // prove nothing.
      line(h, LQE.EMPLEADO.text().c_str(), "0010", 10, " ", " ", LQE.F_RETIRO);
      line(h, LQE.EMPLEADO.text().c_str(), "0030", 3, "1", " ", LQE.F_RETIRO);
    }
    return c;
  }
  // The question must name exactly 2 settlements, so a wrong selection already fails here, before
  // any row is counted. After a yes the window closes by itself; after a no it stays open and has
  // to be closed.
  void run_global(bool with_header, int answer = ui::Yes) {
    auto& plan = script()
                     .window("Borra Liquidación")
                     .choose("?GLO:TIPO_LIQ", "Global")
                     .expect("?LOC:EMPLEADO", "Todos")
                     .expect("?LOC:NOMBRE", "los indicados en liquidacion");
    if (with_header) plan.check("?LOC:BORRAENC");
    plan.press("?BUTTON2").answer("de 2 liquidaciones pendientes", answer);
    if (answer != ui::Yes) plan.press("?CLOSE");
    run_on_header(build_first_, [] { Wnld_WinBorraLQD(); });
  }
  // Number of the header the window is opened on. The tests use the payroll one, which a Global
  // run must leave alone, so that opening on a header is seen not to include it.
  int build_first_ = 0;
};

TEST_F(GlobalDeletion, TakesThePendingHeadersTheBrowseWouldListAndLeavesTheRest) {
  const GlobalCase c = build();
  // Opened on a header outside the selection: its two lines must survive although it is the one in
  // the buffer.
  build_first_ = c.payroll;
  run_global(false);
  ASSERT_TRUE(script().ok()) << script().report();
  for (int h : {c.pending, c.reliq})
    EXPECT_EQ(count("LQD", lines_of(h)), 1) << h;  // the typed line stays
  for (int h : {c.authorised, c.payroll, c.other_company, c.restricted})
    EXPECT_EQ(count("LQD", lines_of(h)), 2) << h;
  EXPECT_EQ(count("LQE"), 7);
  // The re-settlement's header is still there, so the link from the revised one must be kept.
  EXPECT_EQ(count("LQE", fmt::format("CNS = {} AND CNS_RELIQ = {}", c.revised, c.reliq)), 1);
}

// Lines that carry a pending header's number but another of the run's employees, or another
// date, are not that header's lines: they stay.
TEST_F(GlobalDeletion, OnlyLinesTiedToTheirHeaderGo) {
  const GlobalCase c = build();
  LQE.clear();
  LQE.CNS = c.pending;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  const rt::Date retired = LQE.F_RETIRO;
  // E2 is the employee of the other header in the run, with the same retirement date. A deletion
  // that matched numbers, employees and dates as separate lists would take this line, so each
  // header has to be matched as a whole.
  line(c.pending, "E2", "0010", 5, " ", " ", retired);
  line(c.pending, "E1", "0020", 6, " ", " ", rt::date(1, 1, 2020));
  build_first_ = c.payroll;
  run_global(false);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQD", lines_of(c.pending)), 3);
  EXPECT_EQ(count("LQD", lines_of(c.pending) + " AND EMPLEADO = 'E2'"), 1);
  EXPECT_EQ(count("LQD", lines_of(c.reliq)), 1);
}

TEST_F(GlobalDeletion, WithTheHeadersAllTheirLinesGoAndTheRevisedSettlementIsUnlinked) {
  const GlobalCase c = build();
  build_first_ = c.payroll;
  run_global(true);
  ASSERT_TRUE(script().ok()) << script().report();
  for (int h : {c.pending, c.reliq}) {
    EXPECT_EQ(count("LQE", fmt::format("CNS = {}", h)), 0) << h;
    EXPECT_EQ(count("LQD", lines_of(h)), 0) << h;
  }
  for (int h : {c.authorised, c.payroll, c.other_company, c.restricted})
    EXPECT_EQ(count("LQD", lines_of(h)), 2) << h;
  // The re-settlement it pointed to is gone. The number is set back to 0, so that the revised
  // settlement does not refer to a header that no longer exists.
  EXPECT_EQ(count("LQE", fmt::format("CNS = {} AND CNS_RELIQ = 0", c.revised)), 1);
}

TEST_F(GlobalDeletion, NeedsTheDeleteRightAndTheUsersYes) {
  const GlobalCase c = build();
  build_first_ = c.payroll;
  // The user answers no to the question, and all twelve lines must still be there.
  run_global(true, ui::No);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQD"), 12);

  ZDER.clear();
  ZDER.USUARIO = "ANA";
  ZDER.APLICACION = kApp;
  ZDER.PROCEDIMIENTO = "Wnld:WinBorraLQD";
  ASSERT_TRUE(ZDER.get(ZDER.ZDERLLAVE));
  // Only the delete right of this window is withdrawn; the row is read by user, application and
  // procedure first, so its other rights are kept.
  ZDER.A_BOR = 0;
  ASSERT_TRUE(ZDER.put());
  // Without the right the button is off, and the deletion reached another way says why.
  new_script();
  script().answer("No tiene permiso para borrar todas las liquidaciones", ui::Ok);
  script()
      .window("Borra Liquidación")
      .choose("?GLO:TIPO_LIQ", "Global")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?BUTTON2"].disabled());
        // Sends the button's event directly, since a disabled button cannot be pressed. The
        // deletion itself has to check the right and not rely on the button's state.
        w.post(ui::EventKind::Accepted, "?BUTTON2");
      })
      .press("?CLOSE");
  run_on_header(c.payroll, [] { Wnld_WinBorraLQD(); });
  ASSERT_TRUE(script().ok()) << script().report();
  // A single message, the refusal: the question about the 2 pending settlements was never reached.
  EXPECT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(count("LQD"), 12);
  EXPECT_EQ(count("LQE"), 7);
}

TEST_F(Deletion, GlobalWithNothingPendingSaysSoAndAsksNothing) {
  // State "X" can be deleted in the Particular scope but is not pending for a Global run, so the
  // selection is empty.
  const int h = header({.employee = "E1", .estado = "X"});
  line(h, "E1", "0010", 10);
  script()
      .window("Borra Liquidación")
      .choose("?GLO:TIPO_LIQ", "Global")
      .press("?BUTTON2")
      .answer("No hay liquidaciones pendientes para borrar", ui::Ok)
      .press("?CLOSE");
  run_on_header(h, [] { Wnld_WinBorraLQD(); });
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.caption, "Atencion");
  EXPECT_EQ(count("LQD"), 1);
}

TEST_F(Deletion, AReSettlementIsDeletedOnlyByItselfAndSalirDeletesNothing) {
  const int r = header({.employee = "E1", .indreliq = "2"});
  line(r, "E1", "0010", 10);
  // Left over as if an earlier window had ended in the Global scope. For a re-settlement the
  // window must go back to Particular and lock the choice, or one press would reach every pending
  // header.
  GLO.TIPO_LIQ = "Global";
  script()
      .window("Borra Liquidación")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?GLO:TIPO_LIQ"].disabled());
        EXPECT_EQ(w["?GLO:TIPO_LIQ"].shown(), "Particular");
      })
      .press("?CLOSE");
  run_on_header(r, [] { Wnld_WinBorraLQD(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQD"), 1);
  EXPECT_EQ(GLO.TIPO_LIQ.text(), "Particular");
}

}  // namespace
}  // namespace browsetest

namespace browsetest {
namespace {

// A deletion that reaches fewer lines than the header holds (here a rule of the database keeps
// one of them) stops whole: the header never goes without its lines.
TEST_F(Deletion, AHeaderNeverGoesWithoutTheLinesItHolds) {
  const int a = header({.employee = "E1"});
  line(a, "E1", "0010", 100);
  line(a, "E1", "0020", 50);
  dbtest::KeepOnDelete keep("LQD", "OLD.CONCEPTO = '0020'");
  script().stop_answer("El borrado alcanzó 1 de las 2 líneas", ui::StopChoice::GoOn);
  script().window("Borra Liquidación").check("?LOC:BORRAENC").press("?BUTTON2").press("?CLOSE");
  run_on_header(a, [] { Wnld_WinBorraLQD(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 1);
  // Both lines are back, including 0010, which the deletion had reached: the whole run is undone
  // and not merely stopped.
  EXPECT_EQ(count("LQD"), 2);
}

}  // namespace
}  // namespace browsetest

namespace browsetest {
namespace {

// A posting under way holds the company's turn: the deletion asked meanwhile is refused, and
// every header stays whole with its lines.
TEST_F(GlobalDeletion, ADeletionAskedWhileAPostingRunsDeletesNothing) {
  const GlobalCase c = build();
  {
    // The test's thread holds the turn while the window runs on another thread. It is taken for
    // the same company, under the name of the posting, and kept until the end of the block.
    const auto posting = shared::company_turn(GLO.COMPANIA.text(), "KLLD:CONTABILIZALQE");
    ASSERT_TRUE(*posting) << posting->refusal();
    script().answer("No se puede iniciar Wnld:WinBorraLQD", ui::Ok);
    script()
        .window("Borra Liquidación")
        .choose("?GLO:TIPO_LIQ", "Global")
        .check("?LOC:BORRAENC")
        .press("?BUTTON2")
        .answer("de 2 liquidaciones pendientes", ui::Yes)
        .press("?CLOSE");
    run_on_header(c.payroll, [] { Wnld_WinBorraLQD(); });
    ASSERT_TRUE(script().ok()) << script().report();
  }
  EXPECT_EQ(count("LQE"), 7);
  EXPECT_EQ(count("LQD"), 12);
}

// The header the window was opened on, posted (or authorised) before the deletion runs, is
// read again when it goes: it stays with all its lines.
TEST_F(Deletion, AHeaderPostedAfterTheWindowOpenedStaysWhole) {
  // Two ways for a header to become untouchable: posted, with state "2" and a number, or only
  // authorised, with the number alone and the state still blank.
  for (const char* posted : {"ESTADO = '2', CNSFINANCIERO = 'FCT1'", "CNSFINANCIERO = 'MBC 7'"}) {
    SCOPED_TRACE(posted);
    dbtest::empty_tables();
    BrowseTest::SetUp();
    employee("E1", "PEREZ", "ANA");
    const int a = header({.employee = "E1"});
    line(a, "E1", "0010", 100);
    line(a, "E1", "0020", 50);
    new_script();
    script().answer("ya esta Autorizada", ui::Ok);
    const std::string post = fmt::format("UPDATE LQE SET {} WHERE CNS = {}", posted, a);
    script()
        .window("Borra Liquidación")
        .check("?LOC:BORRAENC")
        .inspect([post](ui::Window&) { ASSERT_EQ(db::execute(post).code, db::kOk); })
        .press("?BUTTON2")
        .press("?CLOSE");
    run_on_header(a, [] { Wnld_WinBorraLQD(); });
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(count("LQE"), 1);
    EXPECT_EQ(count("LQD"), 2);
  }
}

}  // namespace
}  // namespace browsetest
