// The browse: two linked lists, totals, locators, pages, refused filters, popup, select
// mode, every row for an export, two procedure threads side by side.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/framework/level.h"
#include "platform/rt/date.h"
#include "platform/ui/keys.h"
#include "proof_fixture.h"
#include "test_tables.h"

namespace proof {
namespace {

using V = std::vector<std::string>;

// Each look takes a snapshot of the line list and its total, so the four snapshots show the lines
// being refilled as the header cursor moves and again after an insert.
TEST_F(ProofTest, TheLinesFollowTheHeaderUnderTheCursorWithTheirTotal) {
  add_concept("0010", "Sueldo", "1");
  add_concept("0020", "Descuento", "2");
  const int a = add_header("E1", "Ana", rt::date(6, 30, 2024));
  const int b = add_header("E2", "Beto", rt::date(3, 31, 2024));
  const int c = add_header("E2", "Beto", rt::date(9, 30, 2024));  // same employee, another header
  add_line(a, "E1", "0010", 100);
  add_line(b, "E2", "0010", 1000);
  add_line(b, "E2", "0020", 300);
  add_line(b, "E2", "0030", 50);       // no such concept: counts as a deduction
  add_line(b, "E2", "0010", 70, "2");  // paid in kind: red, out of the total
  add_line(c, "E2", "0010", 5);
  add_line(a, "E2", "0010", 999);  // another header's number: never listed under E2

  std::vector<V> lines, values;
  std::vector<std::string> totals;
  std::vector<ui::Colour> red;
  auto look = [&](ui::Window& w) {
    lines.push_back(column_of(w, "?LIST:2", 2));
    values.push_back(column_of(w, "?LIST:2", 3));
    const std::string t = w["?LOC:TOTAL"].shown();
    // The total is shown with leading blanks, which are cut off here; a wholly blank total would
    // make substr throw.
    totals.push_back(t.substr(t.find_first_not_of(' ')));
    const ui::Control& l = w["?LIST:2"];
    // Rows count from 1 and cells from 0. The colours of all four snapshots run on in one vector,
    // 1 + 4 + 1 + 2 entries.
    for (int r = 1; r <= l.row_count(); ++r) red.push_back(l.row(r).cells[0].colours.bg);
  };
  // The steps are queued before the browse runs and are played once a window with this id opens.
  script.window("TBRW")
      .inspect(look)
      .pick("?LIST", 2)
      .inspect(look)
      .pick("?LIST", 3)
      .inspect(look)
      .press("?INSERT:2")
      .inspect(look)
      .press("?CLOSE");
  // Answers the form opened by ?INSERT:2 while the third header, c, is under the cursor.
  script.window("TFRL").type("?TLN:CONCEPTO", "0020").type("?TLN:VALOR", "40").press("?OK");
  run_browse();
  // Comes before the other checks because the vectors are filled by the script's own steps.
  ASSERT_TRUE(script.ok()) << script.report();

  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (V{"Sueldo"}));
  EXPECT_EQ(lines[1], (V{"Sueldo", "Sueldo", "Descuento", "No encontrado"}));
  // Deductions are shown as negative amounts, and so is the line whose concept is not found.
  EXPECT_EQ(values[1], (V{"1,000.00", "70.00", "-300.00", "-50.00"}));
  EXPECT_EQ(lines[2], (V{"Sueldo"}));
  EXPECT_EQ(lines[3], (V{"Sueldo", "Descuento"}));
  // Second total: 1000 - 300 - 50 = 650, without the 70 paid in kind. Last one: 5 - 40 = -35 once
  // the new deduction is in.
  EXPECT_EQ(totals, (V{"100.00", "650.00", "5.00", "-35.00"}));
  // The one 255 is the second row of the second snapshot, the 70 paid in kind; it comes third
  // because the first snapshot gave one entry.
  EXPECT_EQ(red, (std::vector<ui::Colour>{-1, -1, 255, -1, -1, -1, -1, -1}));
  // The new line took the header's employee from the range and its number from the form.
  EXPECT_EQ(count_rows("TLN", fmt::format("CNS_THD = {} AND EMPLEADO = 'E2' AND "
                                          "CONCEPTO = '0020' AND VALOR = 40",
                                          c)),
            1);
}

TEST_F(ProofTest, LocatorsFindTheFirstShownRowAtOrAfterTheValue) {
  // The two-digit padding makes text order equal number order. E15 gets the state that skip_x
  // leaves out.
  for (int i = 1; i <= 30; ++i)
    add_header(fmt::format("E{:02}", i), "N", rt::date(1, 1, 2024), i == 15 ? "X" : " ");
  std::vector<V> pages;
  std::vector<std::string> selected;
  auto look = [&](ui::Window& w) {
    pages.push_back(column_of(w, "?LIST"));
    selected.push_back(w["?LIST"].cell_text(w["?LIST"].selected(), 1));
  };
  script.window("TBRW")
      .type("?LOC:EMPLEADO", "E12")
      .inspect(look)
      .type("?LOC:EMPLEADO", "E15")  // left out by the list: the next one
      .inspect(look)
      .type("?LOC:EMPLEADO", "E99")  // past the end: the last page
      .inspect(look)
      .press("?CLOSE");
  Options o;
  o.skip_x = true;
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(pages.size(), 3u);
  // The row found heads a page of ten; with E15 skipped, the page reaches E22 instead of E21.
  EXPECT_EQ(pages[0], (V{"E12", "E13", "E14", "E16", "E17", "E18", "E19", "E20", "E21", "E22"}));
  EXPECT_EQ(pages[1], (V{"E16", "E17", "E18", "E19", "E20", "E21", "E22", "E23", "E24", "E25"}));
  // With nothing at or after E99, the list shows the last full page and selects its last row.
  EXPECT_EQ(pages[2], (V{"E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29", "E30"}));
  EXPECT_EQ(selected, (V{"E12", "E16", "E30"}));
}

// The cursor is put on E3 before the order changes, so the test can tell whether the selection
// follows the row or stays at a position.
TEST_F(ProofTest, TheTabChoosesTheOrderAndTheListStaysOnItsRow) {
  add_header("E1", "Carla", rt::date(1, 1, 2024));
  add_header("E2", "Ana", rt::date(1, 1, 2024));
  add_header("E3", "Beto", rt::date(1, 1, 2024));
  std::vector<V> pages;
  std::vector<std::string> selected;
  auto look = [&](ui::Window& w) {
    pages.push_back(column_of(w, "?LIST"));
    selected.push_back(w["?LIST"].cell_text(w["?LIST"].selected(), 1));
  };
  script.window("TBRW")
      .pick("?LIST", 3)
      .choose("?SHEET", "Por Nombre")
      .inspect(look)
      .choose("?SHEET", "Por Empleado")
      .inspect(look)
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  // The name order runs downwards: Carla, Beto, Ana, which gives E1, E3, E2.
  EXPECT_EQ(pages, (std::vector<V>{{"E1", "E3", "E2"}, {"E1", "E2", "E3"}}));
  // E3 moves from place 2 to place 3 between the snapshots and is still the selected row.
  EXPECT_EQ(selected, (V{"E3", "E3"}));
}

TEST_F(ProofTest, AKeyOnTheLinesStepsToTheFirstLineFromIt) {
  const int h = add_header("E1", "Ana", rt::date(1, 1, 2024));
  for (const char* c : {"A100", "B200", "B300", "C400"}) add_line(h, "E1", c, 1);
  // B100 sorts before B200, so the key B would land here if the search went outside the header's
  // range.
  add_line(h + 1, "E0", "B100", 1);  // another employee's: outside the range
  std::vector<std::string> selected;
  auto look = [&](ui::Window& w) {
    selected.push_back(w["?LIST:2"].cell_text(w["?LIST:2"].selected(), 1));
  };
  script.window("TBRW")
      .key('B', "?LIST:2")
      .inspect(look)
      .key('C', "?LIST:2")
      .inspect(look)
      .key('A', "?LIST:2")
      .inspect(look)
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  // A is pressed while C400 is selected and still reaches A100, so the step can go backwards and
  // does not search only onwards from the current row.
  EXPECT_EQ(selected, (V{"B200", "C400", "A100"}));
}

TEST_F(ProofTest, PagesHaveNoHolesAndNoRepeatsWhenRowsAreLeftOut) {
  V shown;  // what the list may show, in order
  // Every fourth row is left out: 11 of the 45, which leaves the 34 asserted below.
  for (int i = 1; i <= 45; ++i) {
    const std::string e = fmt::format("H{:02}", i);
    add_header(e, "N", rt::date(1, 1, 2024), i % 4 == 0 ? "X" : " ");
    if (i % 4 != 0) shown.push_back(e);
  }
  ASSERT_EQ(shown.size(), 34u);
  // Positions count from 0 and the end is excluded, so slice(10, 20) is the second page of ten.
  auto slice = [&](size_t from, size_t to) { return V(shown.begin() + from, shown.begin() + to); };
  std::vector<V> pages;
  std::vector<int> selected;
  auto look = [&](ui::Window& w) {
    pages.push_back(column_of(w, "?LIST"));
    selected.push_back(w["?LIST"].selected());
  };
  using K = ui::EventKind;
  script.window("TBRW")
      .inspect(look)
      .scroll("?LIST", K::PageDown)
      .inspect(look)
      .scroll("?LIST", K::PageDown)
      .scroll("?LIST", K::PageDown)
      .inspect(look)  // the last rows fill a whole page
      .scroll("?LIST", K::PageDown)
      .inspect(look)  // nothing after: the highlight goes to the last row
      .scroll("?LIST", K::ScrollTop)
      .inspect(look)
      .scroll("?LIST", K::ScrollBottom)
      .inspect(look)
      .scroll("?LIST", K::PageUp)
      .inspect(look)
      .pick("?LIST", 1)
      .key(ui::key::Up, "?LIST")
      .inspect(look)
      .pick("?LIST", 10)
      .scroll("?LIST", K::ScrollDown)
      .inspect(look)
      .press("?CLOSE");
  Options o;
  o.skip_x = true;
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(pages.size(), 9u);
  EXPECT_EQ(pages[0], slice(0, 10));
  EXPECT_EQ(pages[1], slice(10, 20));
  // The third page down has only four new rows, 30 to 33, so the page is filled from before them
  // and starts at 24.
  EXPECT_EQ(pages[2], slice(24, 34));
  EXPECT_EQ(pages[3], slice(24, 34));
  // Another page down cannot move the rows, so only the highlight moves, to row 10.
  EXPECT_EQ(selected[3], 10);
  EXPECT_EQ(pages[4], slice(0, 10));
  EXPECT_EQ(pages[5], slice(24, 34));
  // Paging up from the bottom goes back ten whole rows, from 24 to 14.
  EXPECT_EQ(pages[6], slice(14, 24));
  // Up on the first row brings in one earlier row, 13, and the highlight stays at the top.
  EXPECT_EQ(pages[7], slice(13, 23));
  EXPECT_EQ(selected[7], 1);
  // The opposite case: scrolling down from the tenth row brings in row 23 and drops row 13, with
  // the highlight still at the bottom.
  EXPECT_EQ(pages[8], slice(14, 24));
  EXPECT_EQ(selected[8], 10);
}

TEST_F(ProofTest, AFilterTheEngineRefusesShowsNoRowsNeverAll) {
  const int a = add_header("E1", "Ana", rt::date(6, 30, 2024));
  add_header("E2", "Beto", rt::date(6, 30, 2024));
  // This line belongs to the header under the cursor, so an empty line list comes from the refused
  // filter and not from a lack of lines.
  add_line(a, "E1", "0010", 100);

  // The lines' filter is refused: the headers still show, the lines none.
  V headers, lines;
  script.window("TBRW")
      .inspect([&](ui::Window& w) {
        headers = column_of(w, "?LIST");
        lines = column_of(w, "?LIST:2");
      })
      .press("?CLOSE");
  Options o;
  o.refuse_lines = true;
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(headers, (V{"E1", "E2"}));
  EXPECT_TRUE(lines.empty());

  // The headers' filter is refused: neither list shows anything.
  script.window("TBRW")
      .inspect([&](ui::Window& w) {
        headers = column_of(w, "?LIST");
        lines = column_of(w, "?LIST:2");
      })
      .press("?INSERT:2")  // no header, no line
      .press("?CLOSE");
  // Clears refuse_lines, so this run has the header filter as its one refused filter.
  o = Options{};
  o.header_filter = "NO_SUCH_COLUMN = 'x'";
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(headers.empty());
  EXPECT_TRUE(lines.empty());

  // A filter the engine takes narrows the rows.
  script.window("TBRW")
      .inspect([&](ui::Window& w) { headers = column_of(w, "?LIST"); })
      .press("?CLOSE");
  // Replaces the refused filter in the same options, which shows that the empty lists came from
  // the filter and not from the data.
  o.header_filter = "NOMBRE = 'Beto'";
  run_browse(o);
  EXPECT_EQ(headers, (V{"E2"}));
}

TEST_F(ProofTest, ThePopupMenuPressesTheListsButtons) {
  add_header("E1", "Ana", rt::date(6, 30, 2024));
  add_header("E2", "Beto", rt::date(6, 30, 2024));
  script.window("TBRW")
      .pick("?LIST", 2)
      .key(ui::key::MouseRight, "?LIST")
      .popup("&Borrar")
      .press("?CLOSE");
  // The form must show E2, which proves that the menu acted on the row picked before the right
  // click.
  script.window("TFRM").expect("?THD:EMPLEADO", "E2").press("?OK").answer("Está seguro", ui::Yes);
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count_rows("THD"), 1);
  EXPECT_EQ(count_rows("THD", "EMPLEADO = 'E2'"), 0);
}

TEST_F(ProofTest, SelectModePicksTheRowIntoTheBuffer) {
  add_header("E1", "Ana", rt::date(6, 30, 2024));
  add_header("E2", "Beto", rt::date(6, 30, 2024));
  // No ?CLOSE is queued here: the double click itself picks the row and ends the browse.
  script.window("TBRW")
      .inspect([](ui::Window& w) { EXPECT_FALSE(w["?SELECT"].hidden()); })
      .double_click("?LIST", 2);
  int response = 0;
  std::string picked;
  // The table buffers are separate for each procedure thread, so the picked row has to be read on
  // the thread that ran the browse.
  on_thread([&] {
    Options o;
    o.request = fw::SelectRecord;
    response = Browse(o);
    picked = THD.EMPLEADO.text();
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(response, fw::RequestCompleted);
  EXPECT_EQ(picked, "E2");

  // Not asked to select: the button is hidden and a double click changes the row instead.
  script.window("TBRW")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?SELECT"].hidden()); })
      .double_click("?LIST", 1)
      .press("?CLOSE");
  script.window("TFRM").expect("?THD:EMPLEADO", "E1").press("?CANCEL");
  // Closing without a selection reports a cancelled request, even though a form was opened in
  // between.
  EXPECT_EQ(run_browse(), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(ProofTest, AnExportHoldsEveryRowNotJustThePage) {
  V expect;
  for (int i = 1; i <= 25; ++i) {
    // E03 gets the state that skip_x leaves out, so the export must hold 24 rows: more than a
    // page, but not the skipped one.
    add_header(fmt::format("E{:02}", i), "N", rt::date(1, 1, 2024), i == 3 ? "X" : " ");
    if (i != 3) expect.push_back(fmt::format("E{:02}", i));
  }
  std::vector<ui::Row> rows;
  V page;
  script.window("TBRW")
      .press("?EXPORT")
      .inspect([&](ui::Window& w) { page = column_of(w, "?LIST"); })
      .press("?CLOSE");
  Options o;
  o.skip_x = true;
  // The browse fills this vector when ?EXPORT is pressed, so it has to outlive the run.
  o.exported = &rows;
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  V got;
  for (const ui::Row& r : rows) got.push_back(ui::text_of(r.cells[0].value));
  EXPECT_EQ(got, expect);
  EXPECT_EQ(page.size(), 10u);  // the list itself still holds a page
}

TEST_F(ProofTest, NoDateIsBlankInTheListAndTheExport) {
  // A date of 0 stands for no date.
  add_header("E1", "Ana", 0);
  add_header("E2", "Beto", rt::date(6, 30, 2024));
  V dated, plain;
  std::vector<ui::Row> rows;
  script.window("TBRW")
      .inspect([&](ui::Window& w) {
        // Columns 3 and 5 hold the same date, first formatted and then as its plain day number;
        // both must be blank for 0.
        dated = column_of(w, "?LIST", 3);
        plain = column_of(w, "?LIST", 5);
      })
      .press("?EXPORT")
      .press("?CLOSE");
  Options o;
  o.exported = &rows;
  run_browse(o);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(dated, (V{"", "30.06.2024"}));
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0], "");
  EXPECT_EQ(plain[1], std::to_string(rt::date(6, 30, 2024)));
  ASSERT_EQ(rows.size(), 2u);
  // Exported cells count from 0, so cells[2] is list column 3 and cells[4] is column 5.
  EXPECT_EQ(ui::text_of(rows[0].cells[2].value), "");
  EXPECT_EQ(ui::text_of(rows[0].cells[4].value), "");
  EXPECT_EQ(ui::text_of(rows[1].cells[4].value), std::to_string(rt::date(6, 30, 2024)));
}

TEST_F(ProofTest, TwoProcedureThreadsEachHaveTheirWindowAndBuffers) {
  for (const char* s : {"A", "B"}) {
    const std::string emp = std::string("E") + s;
    // The suffix gives each browse and its form their own window ids, so each thread plays its own
    // script whichever runs first.
    script.window(std::string("TBRW") + s)
        .press("?INSERT")
        .expect("?LOC:EMPLEADO", emp)  // its own buffer holds its own new row
        .inspect([emp](ui::Window& w) {
          EXPECT_EQ(w["?LIST"].cell_text(w["?LIST"].selected(), 1), emp);
        })
        .press("?CLOSE");
    script.window(std::string("TFRM") + s)
        .type("?THD:EMPLEADO", emp)
        .type("?THD:NOMBRE", std::string("Nombre ") + s)
        .press("?OK");
  }
  Options a, b;
  a.suffix = "A";
  b.suffix = "B";
  // Both browses are started before either is joined, so they can overlap. The lambdas hold a and
  // b by reference, so those must live until both threads end.
  const int ta = proc::start([&] { Browse(a); });
  const int tb = proc::start([&] { Browse(b); });
  ASSERT_TRUE(proc::join(ta, std::chrono::seconds(60)));
  ASSERT_TRUE(proc::join(tb, std::chrono::seconds(60)));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count_rows("THD", "EMPLEADO = 'EA' AND NOMBRE = 'Nombre A'"), 1);
  EXPECT_EQ(count_rows("THD", "EMPLEADO = 'EB' AND NOMBRE = 'Nombre B'"), 1);
  auto windows = script.windows();
  // One browse and one form for each of the two threads.
  ASSERT_EQ(windows.size(), 4u);
  for (const auto& w : windows) {
    const char s = w.id.back();
    // The last letter of the id tells whose window it is; a form must run on the same thread as
    // the browse that opened it.
    for (const auto& other : windows)
      if (other.id.back() == s) {
        EXPECT_EQ(other.thread, w.thread);
      }
  }
}

}  // namespace
}  // namespace proof
