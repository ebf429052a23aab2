// A list of marked rows on the desktop: the mark column's check boxes show the model's marks,
// a click on one and the space bar on the current row reach the procedure as marks, and a
// mark the procedure sets shows at once. The window is saved as a picture in the build folder
// for a person to look at (qt_marked_list.png).
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include "platform/qt/list_widget.h"
#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

ui::Row row(std::vector<ui::Value> values, bool marked) {
  ui::Row r;
  r.marked = marked;
  for (auto& v : values) r.cells.push_back(ui::Cell{std::move(v), {}, 0});
  return r;
}

}  // namespace

TEST_F(QtTest, MarkedRowsShowAsCheckBoxesAndTakeClicksAndTheSpaceBar) {
  qttest::Events events;
  int selected = 1;
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD063", "Empleados A Liquidar Colectivamente");
    ui::ListFormat f;
    f.columns = {
        {"A Liquidar", 36, "@n1", ui::Align::Left, ui::Align::Left, false, false, true},
        {"Empleado", 48, "@s20", ui::Align::Left, ui::Align::Left, false, false, false},
        {"Apellidos Nombre", 120, "@s40", ui::Align::Left, ui::Align::Left, false, false, false},
        {"Observacion", 120, "@s60", ui::Align::Left, ui::Align::Left, false, false, false}};
    auto& list = w.add(ControlKind::List, "?LIST1").set_format(f).use(selected);
    list.set_rows({row({0.0, "E1", "PEREZ ANA", "Existe LQE"}, false),
                   row({1.0, "E2", "GOMEZ LUIS", ""}, true),
                   row({0.0, "E3", "RUIZ EVA", " Incapacidad Vigente"}, false)});
    w.add(ControlKind::Button, "?SALIR", "Salir");
    w.open();
    while (auto ev = w.accept()) {
      events.add(*ev);
      if (ev->kind == EventKind::User) w["?LIST1"].set_marked(1, true);
      if (ev->is(EventKind::Accepted, "?SALIR")) w.post(EventKind::CloseWindow);
    }
  });
  QWidget* view = wait_window("KLLD063");
  ASSERT_NE(view, nullptr);
  auto* list = dynamic_cast<ui::qtview::ListWidget*>(ui::QtDisplay::control_widget(view, "?LIST1"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->mark_column(), 1);
  EXPECT_FALSE(list->marked(1));
  EXPECT_TRUE(list->marked(2));
  EXPECT_EQ(list->item_of(2)->checkState(0), Qt::Checked);
  EXPECT_EQ(list->cell(2, 2), "E2");

  // A click on the third row's check box marks it.
  QStyleOptionViewItem opt;
  opt.initFrom(list);
  opt.rect = list->visualRect(list->model()->index(2, 0));
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box =
      list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
  ASSERT_TRUE(events.wait(EventKind::Marked, "?LIST1")) << events.text();
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->marked(3); }, 2000));

  // The space bar on the current row clears its mark, in the model first.
  list->setFocus();
  list->setCurrentItem(list->item_of(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected == 2; }, 2000));
  QTest::keyClick(list, Qt::Key_Space);
  ASSERT_TRUE(events.wait(EventKind::Marked, "?LIST1", 2)) << events.text();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !list->marked(2); }, 2000));

  // A mark the procedure sets shows.
  post_user(t, 1024);
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->marked(1); }, 2000));

  QTest::qWait(100);
  const QString path = QStringLiteral(KLLD_PICTURE_DIR "/qt_marked_list.png");
  EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
  std::printf("picture: %s\n", path.toStdString().c_str());

  proc::post(t, static_cast<int>(EventKind::CloseWindow));
  ASSERT_TRUE(finish(t));
  std::vector<std::string> marks;
  for (const auto& s : events.all())
    if (s.event.kind == EventKind::Marked)
      marks.push_back(std::to_string(s.event.row) + (s.event.param ? " on" : " off"));
  EXPECT_EQ(marks, (std::vector<std::string>{"3 on", "2 off"}));
}
