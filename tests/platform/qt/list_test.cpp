// Lists and trees as the model describes them, and the keys a browse answers to.
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <atomic>
#include <vector>

#include "platform/qt/list_widget.h"
#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

ui::Row row(std::vector<ui::Value> values, int level = 1) {
  ui::Row r;
  r.level = level;
  for (auto& v : values) r.cells.push_back(ui::Cell{std::move(v), {}, 0});
  return r;
}

ui::ListFormat header_format() {
  ui::ListFormat f;
  f.columns = {
      {"Empleado", 41, "@s20", ui::Align::Left, ui::Align::Left, false, false},
      {"Retiro", 43, "@d6.", ui::Align::Left, ui::Align::Left, false, false},
      {"Liquidación", 44, "@d6.", ui::Align::Left, ui::Align::Left, false, false},
      {"Salario Básico", 60, "@n14.2", ui::Align::Right, ui::Align::Right, true, false},
  };
  f.groups = {{"Fechas de", 2, 3}};
  return f;
}

}  // namespace

TEST_F(QtTest, ListsShowTheirColumnFormatRowsAndCellColours) {
  qttest::Events events;
  int selected = 1;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD051", "Liquidación Definitiva");
    auto& list = w.add(ControlKind::List, "?LIST").set_format(header_format()).use(selected);
    std::vector<ui::Row> rows = {row({"E1", 45000.0, 45010.0, 4550000.0}),
                                 row({"E2", 45100.0, 45110.0, 1234.5}),
                                 row({"Ñ3", 0.0, 0.0, -7.0})};
    rows[1].cells[3].colours = {0x0000FF, 0xFFFFFF, 0x00FFFF, 0x800000};  // red on white
    list.set_rows(rows);
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->kind == EventKind::User) {
        // The format may change at run time: a column more, headings renamed.
        ui::ListFormat f = header_format();
        f.columns.push_back(
            {"Estado", 20, "@s1", ui::Align::Center, ui::Align::Center, false, false});
        f.groups.push_back({"Más", 4, 5});
        w["?LIST"].set_format(f);
        w["?LIST"].set_row(1, row({"E1", 45000.0, 45010.0, 1.0, "X"}));
      }
      if (ev->is(EventKind::Accepted, "?LIST")) w.post(EventKind::CloseWindow);
    }
  });
  QWidget* view = wait_window("KLLD051");
  ASSERT_NE(view, nullptr);
  auto* list = dynamic_cast<ui::qtview::ListWidget*>(ui::QtDisplay::control_widget(view, "?LIST"));
  ASSERT_NE(list, nullptr);
  auto du = units();

  QTreeWidgetItem* heads = list->headerItem();
  EXPECT_EQ(heads->text(0), "Empleado");
  EXPECT_EQ(heads->text(2), QString::fromUtf8("Liquidación"));
  EXPECT_EQ(list->header()->sectionSize(0), du.x(41));
  EXPECT_EQ(list->header()->sectionSize(1), du.x(43));
  // The group heading takes a row of its own above the columns' headings.
  EXPECT_GT(list->header()->sizeHint().height(), list->fontMetrics().height() * 2);
  ASSERT_EQ(list->rows(), 3);
  EXPECT_EQ(list->cell(1, 2), "13.03.1924");
  EXPECT_EQ(list->cell(1, 4), "4,550,000.00");
  EXPECT_EQ(list->cell(3, 1), QString::fromUtf8("Ñ3"));
  EXPECT_EQ(list->cell(3, 2), "");  // no date
  EXPECT_TRUE(list->item_of(1)->textAlignment(3) & Qt::AlignRight);
  // The colours of a coloured column's cell, also when its row is selected.
  EXPECT_EQ(list->item_of(2)->foreground(3).color(), QColor(255, 0, 0));
  EXPECT_EQ(list->item_of(2)->background(3).color(), QColor(255, 255, 255));
  EXPECT_EQ(list->item_of(2)->data(3, Qt::UserRole + 2).value<QColor>(), QColor(0, 0, 0x80));
  EXPECT_EQ(list->current_row(), 1);

  QRect second = list->visualItemRect(list->item_of(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_TRUE(events.wait(EventKind::NewSelection, "?LIST")) << events.text();

  post_user(t, 1024);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->columnCount() == 5; }, 5000));
  EXPECT_EQ(list->headerItem()->text(4), "Estado");
  EXPECT_EQ(list->cell(1, 4), "1.00");
  EXPECT_EQ(list->cell(1, 5), "X");
  EXPECT_EQ(list->current_row(), 2);  // the selection stays where the person put it

  QRect third = list->visualItemRect(list->item_of(3));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
  ASSERT_TRUE(finish(t));
  EXPECT_EQ(selected, 3);
  bool double_click = false;
  for (const auto& s : events.all())
    double_click |= s.event.is(EventKind::Accepted, "?LIST") && s.event.key == ui::key::MouseLeft2;
  EXPECT_TRUE(double_click) << events.text();
}

TEST_F(QtTest, TreesShowLevelsAndCollapsedNodesBothWays) {
  qttest::Events events;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD001", "Liquidaciones Definivas");
    ui::ListFormat f;
    f.columns = {
        {"Nombre del Procedimiento", 120, "", ui::Align::Left, ui::Align::Left, true, true}};
    auto rows =
        std::vector<ui::Row>{row({"Registro"}, 1), row({"Liquidación"}, 2),
                             row({"Autorización"}, 2), row({"Informes"}, -1), row({"Planilla"}, 2)};
    rows[1].cells[0].colours.fg = 0x008000;  // green
    w.add(ControlKind::Tree, "?LIST1").set_format(f).set_rows(rows);
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->kind == EventKind::User) {
        ui::Row top = w["?LIST1"].row(1);
        top.level = -1;
        w["?LIST1"].set_row(1, top);
      }
    }
  });
  QWidget* view = wait_window("KLLD001");
  ASSERT_NE(view, nullptr);
  auto* tree = dynamic_cast<ui::qtview::ListWidget*>(ui::QtDisplay::control_widget(view, "?LIST1"));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->rows(), 5);
  EXPECT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->item_of(2)->parent(), tree->item_of(1));
  EXPECT_EQ(tree->item_of(2)->foreground(0).color(), QColor(0, 0x80, 0));
  EXPECT_TRUE(tree->item_of(1)->isExpanded());
  EXPECT_FALSE(tree->item_of(4)->isExpanded());

  // The person opens the collapsed node: the model's row opens too.
  tree->setFocus();
  tree->setCurrentItem(tree->item_of(4));
  QTest::keyClick(tree, Qt::Key_Right);
  ASSERT_TRUE(events.wait(EventKind::Expanded, "?LIST1")) << events.text();
  // The procedure closes another.
  post_user(t, 1024);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->item_of(1)->isExpanded(); }, 5000));
  EXPECT_TRUE(tree->item_of(4)->isExpanded());
  view->close();
  ASSERT_TRUE(finish(t));
  bool row4 = false;
  for (const auto& s : events.all())
    row4 |= s.event.kind == EventKind::Expanded && s.event.row == 4;
  EXPECT_TRUE(row4) << events.text();
}

// A row the procedure selects inside closed nodes is shown with the nodes above it open, and
// the model opens them too, so that the person can choose the row they see.
TEST_F(QtTest, ATreeOpensTheNodesAboveTheRowTheProcedureSelects) {
  qttest::Events events;
  qttest::EndProcedures end;
  std::atomic<int> chosen{0};
  int t = proc::start([&] {
    ui::Window w("KLLD002", "Liquidaciones Definivas");
    ui::ListFormat f;
    f.columns = {
        {"Nombre del Procedimiento", 120, "", ui::Align::Left, ui::Align::Left, true, true}};
    w.add(ControlKind::Tree, "?LIST1")
        .set_format(f)
        .set_rows({row({"Registro"}, 1), row({"Liquidación"}, 2), row({"Informes"}, -1),
                   row({"Planillas"}, -2), row({"Por conceptos"}, 3)});
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->kind == EventKind::User) w["?LIST1"].set_selected(5);
      if (ev->is(EventKind::Accepted, "?LIST1")) chosen = w["?LIST1"].selected();
    }
  });
  QWidget* view = wait_window("KLLD002");
  ASSERT_NE(view, nullptr);
  auto* tree = dynamic_cast<ui::qtview::ListWidget*>(ui::QtDisplay::control_widget(view, "?LIST1"));
  ASSERT_NE(tree, nullptr);
  post_user(t, 1024);
  ASSERT_TRUE(events.wait(EventKind::Expanded, "?LIST1", 2)) << events.text();
  EXPECT_EQ(tree->current_row(), 5);
  EXPECT_TRUE(tree->item_of(3)->isExpanded() && tree->item_of(4)->isExpanded());
  std::vector<int> opened;
  for (const auto& s : events.all())
    if (s.event.kind == EventKind::Expanded) opened.push_back(s.event.row);
  EXPECT_EQ(opened, (std::vector<int>{3, 4}));  // from the top down
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return chosen == 5; }, 5000)) << events.text();
  view->close();
  ASSERT_TRUE(finish(t));
}

TEST_F(QtTest, AlertedAndHotKeysReachTheProcedure) {
  qttest::Events events;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD054", "Liquidación Definitiva");
    w.alert(ui::key::AltF11).alert(ui::key::AltF12).alert(ui::key::CtrlF10);
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").set_picture("@s20");
    ui::ListFormat f;
    f.columns = {{"Empleado", 40, "@s20", ui::Align::Left, ui::Align::Left, false, false}};
    w.add(ControlKind::List, "?LIST").set_format(f).set_rows({row({"E1"}), row({"E2"})});
    w.add(ControlKind::Button, "?Insert", "&Insertar").set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?Change", "&Cambiar").set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?Delete", "&Borrar").set_key(ui::key::Delete);
    w.open();
    while (auto ev = w.accept()) events.add(*ev);
  });
  QWidget* view = wait_window("KLLD054");
  ASSERT_NE(view, nullptr);
  auto* list = control<QTreeWidget>(view, "?LIST");
  auto* entry = control<QLineEdit>(view, "?LQE:EMPLEADO");
  struct Case {
    QWidget* on;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    EventKind kind;
    const char* control;
    int code;
  } cases[] = {
      {list, Qt::Key_Insert, Qt::NoModifier, EventKind::Accepted, "?INSERT", 0},
      {list, Qt::Key_Return, Qt::ControlModifier, EventKind::Accepted, "?CHANGE", 0},
      {list, Qt::Key_Delete, Qt::NoModifier, EventKind::Accepted, "?DELETE", 0},
      // A button's key wins over what the entry would do with it.
      {entry, Qt::Key_Delete, Qt::NoModifier, EventKind::Accepted, "?DELETE", 0},
      {list, Qt::Key_F11, Qt::AltModifier, EventKind::AlertKey, "?LIST", ui::key::AltF11},
      {entry, Qt::Key_F12, Qt::AltModifier, EventKind::AlertKey, "?LQE:EMPLEADO", ui::key::AltF12},
      {list, Qt::Key_F10, Qt::ControlModifier, EventKind::AlertKey, "?LIST", ui::key::CtrlF10},
  };
  for (const Case& c : cases) {
    int before = events.count(c.kind, c.control);
    c.on->setFocus();
    QTest::keyClick(c.on, c.key, c.mods);
    EXPECT_TRUE(events.wait(c.kind, c.control, before + 1))
        << ui::kind_name(c.kind) << " " << c.control << "\n"
        << events.text();
    if (c.code) {
      auto all = events.all();
      EXPECT_EQ(all.back().event.key, c.code) << ui::describe(all.back().event);
    }
  }
  // Down at the last row: the procedure is told the list scrolled further.
  list->setFocus();
  list->setCurrentItem(static_cast<ui::qtview::ListWidget*>(list)->item_of(2));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(events.wait(EventKind::ScrollDown, "?LIST")) << events.text();
  view->close();
  ASSERT_TRUE(finish(t));
}
