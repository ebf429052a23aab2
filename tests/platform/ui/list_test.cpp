// Lists and tree lists: rows with a run-time format, selection, double click, keys, levels.
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;
using ui::ControlKind;
using ui::EventKind;

namespace {

// Makes a row of two cells, a text and a number. The tree lists here have one column and simply do
// not show the second cell.
ui::Row row(std::string text, double value, int level = 1, ui::Colour bg = ui::kDefaultColour) {
  ui::Row r;
  r.level = level;
  r.cells.resize(2);
  r.cells[0].value = std::move(text);
  // The same colour goes to the plain and the selected background, so selecting the row does not
  // change it.
  r.cells[0].colours.bg = r.cells[0].colours.selected_bg = bg;
  r.cells[1].value = value;
  return r;
}

}  // namespace

TEST(Lists, RowsSelectionDoubleClickKeysAndLevels) {
  std::vector<std::string> got;
  int current = 0;
  auto procedure = [&] {
    ui::Window w("KLLD051", "Liquidación Definitiva");
    ui::ListFormat format;
    format.columns.resize(2);
    format.columns[0] = {
        .heading = "Concepto", .width = 21, .picture = "@s4", .cell_colours = true};
    format.columns[1] = {
        .heading = "Valor", .width = 51, .picture = "@n-15.2", .align = ui::Align::Decimal};
    // A group counts columns from 1, unlike the columns vector: first 1 and last 2 cover
    // columns[0] and columns[1].
    format.groups.push_back({.heading = "Liquidación", .first = 1, .last = 2});
    // Ties current to the list's selected row, counted from 1. It has already moved when
    // NewSelection arrives, so the loop can read it directly.
    auto& list = w.add(ControlKind::List, "?LIST:2").use(current);
    list.set_format(format).alert(ui::key::Insert);
    list.set_rows({row("0010", 4550000), row("0020", -2347.25, 1, 255), row("0030", 0)});
    auto& tree = w.add(ControlKind::Tree, "?LIST1");
    ui::ListFormat tree_format;
    tree_format.columns.resize(1);
    tree_format.columns[0].heading = "Nombre del Procedimiento";
    tree_format.columns[0].width = 100;
    tree.set_format(tree_format);
    // A level's size is its depth and a negative sign means collapsed. The root starts at -1, so
    // "Consultas" in row 4 is out of sight until the script expands row 1.
    tree.set_rows({row("Liquidaciones Definivas", 0, -1), row("Transaccion", 0, 2),
                   row("Programacion Global", 0, 3), row("Consultas", 0, 2)});
    w.add(ControlKind::Button, "?CLOSE", "Salir");
    w.open();
    while (auto ev = w.accept()) {
      // A double click also arrives as Accepted, and only its key, MouseLeft2, tells it apart.
      // Each event takes the first branch that fits.
      if (ev->is(EventKind::NewSelection, "?LIST:2"))
        got.push_back("row " + std::to_string(current));
      else if (ev->is(EventKind::Accepted, "?LIST:2") && ev->key == ui::key::MouseLeft2)
        got.push_back("double click " + std::to_string(w["?LIST:2"].selected()));
      else if (ev->kind == EventKind::AlertKey)
        got.push_back(ui::key::name(ev->key) + " on " + ev->control);
      else if (ev->kind == EventKind::Expanded)
        got.push_back("expanded " + std::to_string(ev->row));
      else if (ev->is(EventKind::NewSelection, "?LIST1"))
        got.push_back("node " + w["?LIST1"].cell_text(w["?LIST1"].selected(), 1));
      else if (ev->is(EventKind::Accepted, "?CLOSE"))
        w.close();
    }
  };

  ui::ScriptDisplay script;
  // The root is expanded before row 4 is picked, since a row under a collapsed node is not
  // visible.
  script.window("KLLD051")
      .pick("?LIST:2", 2)
      .double_click("?LIST:2", 3)
      .key(ui::key::Insert, "?LIST:2")
      .expand("?LIST1", 1)
      .pick("?LIST1", 4)
      .inspect([](ui::Window& w) {
        EXPECT_GT(w["?LIST1"].row(1).level, 0);  // the user's expansion is in the rows
        EXPECT_EQ(w["?LIST:2"].row(2).cells[0].colours.bg, 255);
      })
      .press("?CLOSE");
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();

  // Double-clicking row 3 gives two entries, because the selection first moves from row 2 to row 3
  // and then the click is accepted. Insert names the list it was pressed on.
  EXPECT_EQ(got, (std::vector<std::string>{"row 2", "row 3", "double click 3", "Insert on ?LIST:2",
                                           "expanded 1", "node Consultas"}));
  // These are the texts after the pictures, so -2347.25 is compared as "-2,347.25" and not as a
  // number.
  auto rows = script.rows_shown("KLLD051", "?LIST:2");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0010", "4,550,000.00"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0020", "-2,347.25"}));
  EXPECT_EQ(current, 3);
}

TEST(Lists, TreeRowsUnderACollapsedNodeAreHidden) {
  std::vector<ui::Row> rows;
  // A collapsed node hides the deeper rows after it, up to the next row at its own depth or above.
  // Here -1 hides 2, 3, 2 and stops at 1; then -2 stays visible but hides the 3, and the last 1
  // shows again.
  for (int level : {-1, 2, 3, 2, 1, -2, 3, 1}) rows.push_back(row("n", 0, level));
  EXPECT_EQ(ui::tree_visible(rows),
            (std::vector<bool>{true, false, false, false, true, true, false, true}));
}

// A list of marked rows: the mouse (mark, unmark) and the space bar set and clear a row's mark,
// the row becomes the list's row, the procedure hears of each change, and the mark column
// shows it. What cannot be marked is refused and changes nothing.
TEST(Lists, MarkedRowsBothWaysAndRefusals) {
  std::vector<std::string> got;
  int current = 0;
  std::vector<bool> marks_at_end;
  auto procedure = [&] {
    ui::Window w("KLLD063", "Empleados");
    ui::ListFormat format;
    format.columns.resize(2);
    format.columns[0] = {.heading = "A Liquidar", .width = 20, .picture = "@n1", .mark = true};
    format.columns[1] = {.heading = "Empleado", .width = 40, .picture = "@s20"};
    auto& list = w.add(ControlKind::List, "?LIST1").set_format(format).use(current);
    std::vector<ui::Row> rows = {row("", 0), row("", 0), row("", 0)};
    // Only the second cell gets a text. The first is left empty, because the mark column shows "1"
    // or "0" from the row's mark and not from the cell.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].cells[1].value = "E" + std::to_string(i + 1);
    // Row 3 starts marked, so the script has a mark to take away and the first refusal below has a
    // row that is already marked.
    rows[2].marked = true;
    list.set_rows(rows);
    ui::ListFormat plain;
    plain.columns.resize(1);
    plain.columns[0].heading = "Concepto";
    w.add(ControlKind::List, "?PLAIN").set_format(plain).set_rows({row("a", 0)});
    w.add(ControlKind::Button, "?CLOSE", "Salir");
    w.open();
    while (auto ev = w.accept()) {
      // The event's param is nonzero for a mark set and 0 for one cleared. Recording current
      // beside ev->row shows that the marked row is already the list's row when the procedure
      // hears of it.
      if (ev->is(EventKind::Marked, "?LIST1"))
        got.push_back(std::string(ev->param ? "marked " : "unmarked ") + std::to_string(ev->row) +
                      " at row " + std::to_string(current));
      else if (ev->is(EventKind::Accepted, "?CLOSE")) {
        for (int r = 1; r <= w["?LIST1"].row_count(); ++r)
          marks_at_end.push_back(w["?LIST1"].marked(r));
        w.close();
      }
    }
  };

  ui::ScriptDisplay script;
  // The space bar acts on the row picked before it: the first press marks row 2 and the second
  // unmarks it. With row 1 marked and row 3 unmarked, the marks end as true, false, false. The
  // pick itself adds nothing to got, as the loop ignores NewSelection.
  script.window("KLLD063")
      .mark("?LIST1", 1)
      .expect("?LIST1", "1")
      .pick("?LIST1", 2)
      .key(ui::key::Space, "?LIST1")
      .key(ui::key::Space, "?LIST1")
      .mark("?LIST1", 3, false)
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?LIST1"].cell_text(1, 1), "1");
        EXPECT_EQ(w["?LIST1"].cell_text(3, 1), "0");
      })
      .press("?CLOSE");
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got, (std::vector<std::string>{"marked 1 at row 1", "marked 2 at row 2",
                                           "unmarked 2 at row 2", "unmarked 3 at row 3"}));
  EXPECT_EQ(marks_at_end, (std::vector<bool>{true, false, false}));
  auto rows = script.rows_shown("KLLD063", "?LIST1");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "E1"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"0", "E3"}));

  // Marking what is marked already, a row that is not there, or a list without marks fails
  // the script and leaves the rows as they were.
  for (auto [list, row_number, on] : {std::tuple{"?LIST1", 3, true}, std::tuple{"?LIST1", 9, true},
                                      std::tuple{"?PLAIN", 1, true}}) {
    SCOPED_TRACE(std::string(list) + " " + std::to_string(row_number));
    // The procedure holds got by reference, so entries of an earlier run would make the check for
    // an empty list fail.
    got.clear();
    marks_at_end.clear();
    ui::ScriptDisplay refused;
    refused.window("KLLD063").mark(list, row_number, on).press("?CLOSE");
    // Declared after refused, so it is destroyed first and the display is still alive when it is
    // taken out of use.
    ui::ScopedDisplay again(refused);
    ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(got.empty());
  }
}
