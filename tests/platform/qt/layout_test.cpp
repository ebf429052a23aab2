// Where controls go: places and sizes in dialog units become pixels from the font; windows
// without places get a layout of their own. The sample windows are saved as pictures in the
// build folder for a person to look at (qt_browse.png, qt_form.png, qt_placed.png).
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "platform/qt/list_widget.h"
#include "qt_fixture.h"

using qttest::QtTest;
using ui::ControlKind;
using ui::EventKind;

namespace {

ui::Column col(std::string heading, int width, std::string picture,
               ui::Align align = ui::Align::Left) {
  return ui::Column{std::move(heading), width, std::move(picture), align, align, false, false};
}

ui::Row row(std::vector<ui::Value> values) {
  ui::Row r;
  for (auto& v : values) r.cells.push_back(ui::Cell{std::move(v), {}, 0});
  return r;
}

// Runs the window until the test has looked at it and closed it.
void run(ui::Window& w) {
  w.open();
  while (w.accept()) {
  }
}

void save(QWidget* view, const char* name) {
  QTest::qWait(100);  // the last changes drawn
  QString path = QStringLiteral(KLLD_PICTURE_DIR "/") + name;
  ASSERT_TRUE(view->grab().save(path)) << path.toStdString();
  std::printf("picture: %s\n", path.toStdString().c_str());
}

// A browse as the settlement windows have them: two sheets with a list each, the upper one
// with its locator, the lower one with the totals; buttons under each list and at the foot.
void sample_browse() {
  ui::Window w("KLLD054", "Liquidación Definitiva");
  w.at({}, {}, 414, 261);
  w.add(ControlKind::Sheet, "?SHEET1");
  w.add(ControlKind::Tab, "?TAB1", "Por &Empleado").set_parent("?SHEET1");
  w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?TAB1");
  w.add(ControlKind::Entry, "?LQE:EMPLEADO").set_picture("@s20").set_parent("?TAB1");
  ui::ListFormat heads;
  heads.columns = {
      col("Empleado", 41, "@s20"),      col("Nombres y Apellidos", 111, "@s35"),
      col("Retiro", 40, "@d6."),        col("Liquidación", 44, "@d6."),
      col("Ingreso", 40, "@d6."),       col("Estado", 24, "@s1", ui::Align::Center),
      col("Forma de Pago", 52, "@s16"), col("Salario Básico", 56, "@n14.2", ui::Align::Right)};
  heads.groups = {{"Fechas de", 3, 5}};
  std::vector<ui::Row> header_rows = {
      row({"1020", "ARIAS PEÑA, José Luis", 81700.0, 81710.0, 76000.0, "C", "Transferencia",
           4550000.0}),
      row({"1033", "BELTRÁN OSORIO, María Inés", 81720.0, 81725.0, 77105.0, " ", "Cheque",
           2300000.0}),
      row({"1047", "CÁRDENAS RÍOS, Ángela", 81731.0, 81731.0, 78220.0, "A", "Transferencia",
           1300000.0}),
      row({"1102", "DÍAZ MUÑOZ, Óscar Andrés", 81740.0, 81745.0, 79000.0, " ", "Efectivo",
           6120500.0}),
      row({"1150", "GÓMEZ ÁLVAREZ, Lucía", 81752.0, 81760.0, 80015.0, "C", "Transferencia",
           980000.0}),
  };
  header_rows[2].cells[7].colours.fg = 0x0000C0;
  heads.columns[7].cell_colours = true;
  w.add(ControlKind::List, "?LIST")
      .set_parent("?TAB1")
      .set_format(heads)
      .set_rows(header_rows)
      .set_selected(1);
  w.add(ControlKind::Button, "?Insert", "&Insertar").set_parent("?TAB1").set_key(ui::key::Insert);
  w.add(ControlKind::Button, "?Change", "&Cambiar").set_parent("?TAB1").set_key(ui::key::CtrlEnter);
  w.add(ControlKind::Button, "?Delete", "&Borrar").set_parent("?TAB1").set_key(ui::key::Delete);
  w.add(ControlKind::Button, "?Button9", "Imprime").set_parent("?TAB1");
  w.add(ControlKind::Button, "?Button10", "Detalles").set_parent("?TAB1");

  w.add(ControlKind::Sheet, "?SHEET2");
  w.add(ControlKind::Tab, "?TAB2", "&Liquidación").set_parent("?SHEET2");
  ui::ListFormat lines;
  lines.columns = {col("Concepto", 34, "@s6"), col("Descripción", 110, "@s30"),
                   col("Cantidad", 40, "@n10.2", ui::Align::Right),
                   col("Devengado", 60, "@n16.2", ui::Align::Right),
                   col("Deducido", 60, "@n16.2", ui::Align::Right)};
  w.add(ControlKind::List, "?LIST:2")
      .set_parent("?TAB2")
      .set_format(lines)
      .set_rows({
          row({"0101", "Sueldo básico", 30.0, 4550000.0, 0.0}),
          row({"0410", "Cesantías", 360.0, 4550000.0, 0.0}),
          row({"0420", "Intereses sobre cesantías", 360.0, 546000.0, 0.0}),
          row({"0430", "Prima de servicios", 180.0, 2275000.0, 0.0}),
          row({"0510", "Vacaciones compensadas", 15.0, 2275000.0, 0.0}),
          row({"0901", "Aporte a salud", 0.0, 0.0, 182000.0}),
      });
  w.add(ControlKind::String, "?STRING1", "Total Liquidación .......").set_parent("?TAB2");
  w.add(ControlKind::String, "?LOC:VALOR_LIQ")
      .set_picture("@n-15.2")
      .set_parent("?TAB2")
      .set_font_colour(0x008000);
  w.add(ControlKind::String, "?STRING3", "Liquidaciones Parciales de Cesantias .......")
      .set_parent("?TAB2");
  w.add(ControlKind::String, "?LQE:VLR_CES_PAR").set_picture("@n11").set_parent("?TAB2");
  w.add(ControlKind::Button, "?Insert:2", "&Insertar").set_parent("?TAB2");
  w.add(ControlKind::Button, "?Change:2", "&Cambiar").set_parent("?TAB2");
  w.add(ControlKind::Button, "?Delete:2", "&Borrar").set_parent("?TAB2");
  w.add(ControlKind::Button, "?Close", "Salir");
  w.add(ControlKind::Button, "?Button6", "Ayuda");
  double total = 14014000, partial = 0;
  w["?LOC:VALOR_LIQ"].use(total);
  w["?LQE:VLR_CES_PAR"].use(partial);
  run(w);
}

// An update form: a sheet with the record's fields (lookup buttons beside some), a drop list,
// a spin box, a text box, and the form's buttons.
void sample_form() {
  ui::Window w("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
  w.at({}, {}, 321, 221);
  std::string employee = "1020", motive = "02", period = "202403", bank = "07",
              account = "0070123456", affects = "S", state = " ",
              note = "Retiro voluntario; paz y salvo firmado.";
  double retired = 81700, settled = 81710, entered = 76000, accounting = 81710;
  w.add(ControlKind::Sheet, "?CurrentTab");
  w.add(ControlKind::Tab, "?Tab:1", "&General").set_parent("?CurrentTab");
  w.add(ControlKind::Tab, "?Tab:2", "Est. &Administrativa").set_parent("?CurrentTab");
  auto field = [&](const char* use, const char* label, const char* picture, auto& var,
                   const char* button = nullptr, const char* button_use = nullptr) {
    w.add(ControlKind::Prompt, std::string(use) + ":PROMPT", label).set_parent("?Tab:1");
    w.add(ControlKind::Entry, use).set_picture(picture).use(var).set_parent("?Tab:1");
    if (button) w.add(ControlKind::Button, button_use, button).set_parent("?Tab:1");
  };
  field("?LQE:EMPLEADO", "Empleado :", "@s20", employee, "...", "?CallLookup");
  field("?LQE:MOT_RETIRO", "Motivo de Retiro :", "@s2", motive, "...", "?CallLookup:2");
  field("?LQE:F_RETIRO", "Fecha de Retiro :", "@d6.", retired, "C", "?Button6");
  field("?LQE:F_LIQ", "Fecha de Liquidación :", "@d6.", settled, "C", "?Button7");
  field("?LQE:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", period, "...", "?Button9");
  w.add(ControlKind::Prompt, "?LQE:INDAFECTSS:PROMPT", "Afectar Seguridad Social :")
      .set_parent("?Tab:1");
  w.add(ControlKind::DropList, "?LQE:INDAFECTSS")
      .set_entries({{"Siempre", "S"}, {"Al Cierre", "A"}, {"Nunca", "N"}, {"Ninguna", "T"}})
      .use(affects)
      .set_parent("?Tab:1");
  field("?LQE:F_INGRESO", "Fecha de Ingreso :", "@d6.", entered, "C", "?Button14");
  w.add(ControlKind::Prompt, "?LQE:FECHACTABLE:PROMPT", "&Fecha Contable :").set_parent("?Tab:1");
  w.add(ControlKind::Spin, "?LQE:FECHACTABLE")
      .set_picture("@d6.")
      .set_range(0, 200000)
      .use(accounting)
      .set_parent("?Tab:1");
  field("?LQE:ESTADO", "Estado:", "@s1", state);
  field("?LQE:BANCO", "Banco :", "@s2", bank);
  field("?LQE:CTA_BCO", "Cuenta Banco :", "@s20", account);
  w.add(ControlKind::Check, "?LQE:INDCES", "Liquidar &cesantías").set_parent("?Tab:1");
  w.add(ControlKind::Prompt, "?LQE:TIPO:PROMPT", "Tipo de retiro :").set_parent("?Tab:1");
  w.add(ControlKind::Option, "?LQE:TIPO").set_parent("?Tab:1");
  w.add(ControlKind::Radio, "?LQE:TIPO:1", "Voluntario").set_parent("?LQE:TIPO");
  w.add(ControlKind::Radio, "?LQE:TIPO:2", "Sin justa causa").set_parent("?LQE:TIPO");
  w["?LQE:TIPO"].set_selected(1);
  w.add(ControlKind::Prompt, "?LQE:OBSERVACION:PROMPT", "Observación :").set_parent("?Tab:1");
  w.add(ControlKind::Text, "?LQE:OBSERVACION").use(note).set_parent("?Tab:1").at({}, {}, {}, 24);
  w["?LQE:ESTADO"].disable();
  w.add(ControlKind::Prompt, "?LQE:OFICIO:PROMPT", "Oficio :").set_parent("?Tab:2");
  w.add(ControlKind::Entry, "?LQE:OFICIO").set_picture("@s12").set_parent("?Tab:2");
  w.add(ControlKind::Button, "?OK", "&Aceptar").set_default(true);
  w.add(ControlKind::Button, "?Cancel", "&Cancelar");
  run(w);
}

// A window with places in dialog units: the progress window of the reports.
void sample_placed(double& progress) {
  ui::Window w("PROGRESS", "Generando Reportes...");
  w.at({}, {}, 142, 59);
  w.add(ControlKind::Progress, "?PROGRESS:THERMOMETER")
      .at(15, 15, 111, 12)
      .set_range(0, 100)
      .use(progress);
  w.add(ControlKind::String, "?PROGRESS:USERSTRING", "Leyendo liquidaciones").at(0, 3, 141, 10);
  w.add(ControlKind::String, "?PROGRESS:PCTTEXT", "40% terminado").at(0, 30, 141, 10);
  w.add(ControlKind::Button, "?PROGRESS:CANCEL", "Cancelar").at(45, 42, 50, 15);
  run(w);
}

}  // namespace

TEST_F(QtTest, PlacesInDialogUnitsBecomePixelsOfTheFont) {
  QString photo = QStringLiteral(KLLD_PICTURE_DIR "/qt_photo.png");
  QImage picture(64, 32, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  ASSERT_TRUE(picture.save(photo));
  qttest::EndProcedures end;
  int t = proc::start([&] {
    ui::Window w("KLLD099", "Lugares");
    w.at({}, {}, 200, 100);
    w.add(ControlKind::Button, "?OK", "Aceptar").at(10, 20, 50, 14);
    w.add(ControlKind::Entry, "?LOC:X").at(70, 20, 60, 10);
    w.add(ControlKind::Sheet, "?SHEET").at(4, 40, 190, 55);
    w.add(ControlKind::Tab, "?T1", "Uno").set_parent("?SHEET");
    w.add(ControlKind::Tab, "?T2", "Dos").set_parent("?SHEET");
    w.add(ControlKind::Check, "?LOC:C", "En la dos").at(10, 60, 60, 10).set_parent("?T2");
    w.add(ControlKind::Image, "?IMAGE1").at(140, 2, 40, 30).set_file(photo.toStdString());
    w.add(ControlKind::Button, "?UP").at(70, 2, 14, 14).set_icon("subir1.ico");
    w.add(ControlKind::Button, "?EXIT").at(88, 2, 14, 14).set_icon("exit").set_tip("Cerrar");
    run(w);
  });
  QWidget* view = wait_window("KLLD099");
  ASSERT_NE(view, nullptr);
  auto du = units();
  auto* ok = control<QPushButton>(view, "?OK");
  auto* entry = control<QLineEdit>(view, "?LOC:X");
  EXPECT_EQ(ok->geometry(), QRect(du.x(10), du.y(20), du.x(50), du.y(14)));
  EXPECT_EQ(entry->geometry(), QRect(du.x(70), du.y(20), du.x(60), du.y(10)));
  EXPECT_EQ(view->size(), QSize(du.x(200), du.y(100)));
  // Drawn in the font the dialog units come from, installed, not a stand-in.
  EXPECT_EQ(QFontInfo(view->font()).family(), "Liberation Sans");
  EXPECT_EQ(view->font().pointSize(), 8);
  // An icon alone tells its action in the tip, unless the window gave one.
  EXPECT_EQ(control<QPushButton>(view, "?UP")->toolTip(), "Subir");
  EXPECT_EQ(control<QPushButton>(view, "?EXIT")->toolTip(), "Cerrar");
  EXPECT_EQ(ok->toolTip(), "");
  // A picture keeps its proportions inside its place.
  auto* image = control<QLabel>(view, "?IMAGE1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixmap().size(), QSize(64, 32).scaled(du.x(40), du.y(30), Qt::KeepAspectRatio));
  // A placed control on a tab shows while its tab is the current one.
  auto* check = control<QCheckBox>(view, "?LOC:C");
  auto* tabs = control<QTabWidget>(view, "?SHEET");
  EXPECT_FALSE(check->isVisible());
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
  EXPECT_TRUE(check->isVisible());
  EXPECT_EQ(check->mapTo(view, QPoint(0, 0)), QPoint(du.x(10), du.y(60)));
  view->close();
  ASSERT_TRUE(finish(t));
}

TEST_F(QtTest, WindowsWithoutPlacesLayOutTheirControlsCleanly) {
  qttest::EndProcedures end;
  int t = proc::start(sample_form);
  QWidget* view = wait_window("KLLD052");
  ASSERT_NE(view, nullptr);
  auto du = units();
  EXPECT_GE(view->width(), du.x(321));
  auto* employee = control<QLineEdit>(view, "?LQE:EMPLEADO");
  auto* label = control<QLabel>(view, "?LQE:EMPLEADO:PROMPT");
  auto* lookup = control<QPushButton>(view, "?CallLookup");
  auto* bank = control<QLineEdit>(view, "?LQE:BANCO");
  auto* ok = control<QPushButton>(view, "?OK");
  auto* cancel = control<QPushButton>(view, "?Cancel");
  auto at = [&](QWidget* w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
  // Labels to the left of their fields, on the same line; the lookup button beside its field.
  EXPECT_LT(at(label).right(), at(employee).left());
  EXPECT_NEAR(at(label).center().y(), at(employee).center().y(), 2);
  EXPECT_GT(at(lookup).left(), at(employee).right());
  EXPECT_NEAR(at(lookup).center().y(), at(employee).center().y(), 2);
  // A field is as wide as its picture: 20 characters are wider than 2.
  EXPECT_GT(employee->width(), 3 * bank->width());
  EXPECT_EQ(employee->text(), "1020");
  // The first field takes what the person types first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return employee->hasFocus(); }, 5000));
  EXPECT_EQ(control<QLineEdit>(view, "?LQE:F_RETIRO")->text(), "04.09.2024");
  // The form's buttons at its foot, to the right, in order.
  EXPECT_GT(at(ok).top(), view->height() * 3 / 4);
  EXPECT_LT(at(ok).right(), at(cancel).left());
  EXPECT_GT(at(cancel).right(), view->width() * 3 / 4);
  view->close();
  ASSERT_TRUE(finish(t));
}

TEST_F(QtTest, SampleWindowsArePicturedForAPersonToLookAt) {
  double progress = 40;
  qttest::EndProcedures end;
  int browse = proc::start(sample_browse);
  QWidget* view = wait_window("KLLD054");
  ASSERT_NE(view, nullptr);
  save(view, "qt_browse.png");
  auto du = units();
  EXPECT_GE(view->width(), du.x(414));
  view->close();
  ASSERT_TRUE(finish(browse));

  int form = proc::start(sample_form);
  view = wait_window("KLLD052");
  ASSERT_NE(view, nullptr);
  save(view, "qt_form.png");
  view->close();
  ASSERT_TRUE(finish(form));

  int placed = proc::start([&] { sample_placed(progress); });
  view = wait_window("PROGRESS");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(control<QProgressBar>(view, "?PROGRESS:THERMOMETER")->value(), 400);
  save(view, "qt_placed.png");
  view->close();
  ASSERT_TRUE(finish(placed));
}

// A plain text before a titled group, and a picture among labelled fields: neither takes part
// in the labels' and fields' columns.
TEST_F(QtTest, TextsBeforeGroupsAndPicturesStayOutOfTheFormColumns) {
  qttest::EndProcedures end;
  int t = proc::start([] {
    ui::Window w("KLLD098", "Exportacion");
    std::string file = "exportacion.xlsx", format = "Excel";
    w.add(ControlKind::Prompt, "?ARCHIVO:PROMPT", "Archivo de salida :");
    w.add(ControlKind::Entry, "?ARCHIVO").set_picture("@s20").use(file);
    w.add(ControlKind::String, "?FILAS", "1 filas, 25 columnas");
    w.add(ControlKind::Option, "?FORMATO", "Formato").use(format);
    w.add(ControlKind::Radio, "?FORMATO:1", "Excel").set_parent("?FORMATO").set_value("Excel");
    w.add(ControlKind::Radio, "?FORMATO:2", "Texto").set_parent("?FORMATO").set_value("Texto");
    w.add(ControlKind::Image, "?IMAGE1");
    w.add(ControlKind::Button, "?Cancel", "Cancelar");
    run(w);
  });
  QWidget* view = wait_window("KLLD098");
  ASSERT_NE(view, nullptr);
  auto at = [&](QWidget* w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
  QRect prompt = at(control<QLabel>(view, "?ARCHIVO:PROMPT"));
  QRect entry = at(control<QLineEdit>(view, "?ARCHIVO"));
  QRect text = at(control<QLabel>(view, "?FILAS"));
  QRect group = at(control<QWidget>(view, "?FORMATO"));
  QRect image = at(control<QLabel>(view, "?IMAGE1"));
  // The text is a line of its own above the group, not the group's label beside it.
  EXPECT_LE(text.bottom(), group.top());
  EXPECT_LT(group.left(), entry.left());
  // The picture is flush with the labels, at its own size, under the rest.
  EXPECT_EQ(image.left(), prompt.left());
  EXPECT_EQ(image.size(), QSize(units().x(50), units().y(50)));
  EXPECT_GT(image.top(), group.bottom());
  view->close();
  ASSERT_TRUE(finish(t));
}
