// The print preview of a sample report and the output dialog on the Qt display, offscreen:
// the page drawn in its box, paging, the page width scrolled, the added button; their
// pictures stay in the build folder for a person to look at (qt_preview.png,
// qt_preview_ancho.png, qt_salida.png).
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "platform/framework/print_preview.h"
#include "platform/qt/qt_fixture.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "suite/siblings/zef55.h"

using qttest::QtTest;

namespace {

using report::Align;
using report::Control;
using report::Value;

// A picture that cannot be saved is a fatal failure of this function only; the calling test goes
// on to its next step.
void save(QWidget* view, const char* name) {
  QTest::qWait(150);  // the last changes drawn
  const QString path = QStringLiteral(KLLD_PICTURE_DIR "/") + name;
  ASSERT_TRUE(view->grab().save(path)) << path.toStdString();
  std::printf("picture: %s\n", path.toStdString().c_str());
}

Control text(int x, int y, int width, const char* t, Align a = Align::Left) {
  return {
      .kind = Control::Text, .x = x, .y = y, .width = width, .height = 170, .text = t, .align = a};
}
// No y is given, so the fields of a band all take the same default and stand on one line.
Control field(int x, int width, const char* name, const char* picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .width = width,
          .height = 170,
          .text = name,
          .picture = picture,
          .align = a};
}

// A listing of settled employees over three pages.
std::shared_ptr<report::Document> sample_report() {
  // The page header starts at 300 and is 1200 high, so it ends at 1500, short of the 1600 where
  // the area begins.
  report::Layout l{.name = "LISTADO", .area = {500, 1600, 7500, 8600}};
  // The fields of the detail band and the calls to set refer to these values by name, so a name
  // changed here has to change in both.
  l.values = {{Value::Text, "EMPLEADO"},
              {Value::Text, "NOMBRE"},
              {Value::Number, "F_RETIRO"},
              {Value::Number, "NETO"}};
  // The title is built by the common helper and then made taller than its 170, to make room for
  // the 13 point font.
  Control title = text(0, 0, 6000, "Liquidacion Definitiva de Prestaciones Sociales");
  title.height = 300;
  title.font = report::Font{.points = 13, .bold = true};
  l.page_header =
      report::Band{.height = 1200,
                   .controls = {title,
                                text(0, 350, 3000, "Empresa de Prueba S.A."),
                                {.kind = Control::PageNumber,
                                 .x = 6000,
                                 .y = 350,
                                 .width = 1500,
                                 .height = 170,
                                 .picture = "@pPagina <<<#p",
                                 .align = Align::Right},
                                {.kind = Control::Rule, .y = 900, .width = 7500, .height = 0},
                                text(0, 1000, 900, "Codigo"),
                                text(1000, 1000, 3000, "Apellido y Nombre"),
                                text(4200, 1000, 1200, "Retiro"),
                                text(5600, 1000, 1900, "Neto", Align::Right)},
                   .x = 500,
                   .y = 300};
  // The fields repeat the x and width of the column headings above, so a column is moved in both
  // places. The last one ends at 5600 + 1900 = 7500, the width of the rule. The band's name is the
  // one print is given below.
  l.details = {report::Band{
      .name = "linea",
      .height = 190,
      .controls = {field(0, 900, "EMPLEADO", "@s10"), field(1000, 3000, "NOMBRE", "@s35"),
                   field(4200, 1200, "F_RETIRO", "@d6."),
                   field(5600, 1900, "NETO", "@n-15.2", Align::Right)}}};
  std::string error;
  auto r = report::Report::open(l, {}, &error);
  EXPECT_TRUE(r) << error;
  // An empty document rather than a null pointer: the failure is already recorded, and the caller
  // can still ask for the page count.
  if (!r) return std::make_shared<report::Document>();
  const char* names[] = {"ARIAS PEÑA, José Luis", "BELTRÁN OSORIO, María Inés",
                         "CÁRDENAS RÍOS, Ángela", "DÍAZ MUÑOZ, Óscar Andrés"};
  // A hundred rows of 190 take 19000, more than twice the area's 8600, so the listing reaches a
  // third page. Values are set before print, which puts out the row with them; the last row has
  // code 1100, the fourth name and a net of 1333567.5.
  for (int k = 0; k < 100; ++k) {
    r->set("EMPLEADO", fmt::format("{}", 1001 + k));
    r->set("NOMBRE", names[k % 4]);
    r->set("F_RETIRO", 81700.0 + k);
    r->set("NETO", 1234567.5 + 1000.0 * k);
    r->print("linea");
  }
  return std::make_shared<report::Document>(r->finish());
}

// A preview with one button more, which counts its presses so that the test can see that an added
// control receives its events.
struct ReportPreview : fw::PrintPreviewClass {
  fw::Level Open() override {
    // The base opens first, so that the window is there when the button is added.
    const fw::Level l = PrintPreviewClass::Open();
    AddButton("?Exportacion", "Exportacion");
    return l;
  }
  fw::Level TakeEvent() override {
    const fw::Level l = PrintPreviewClass::TakeEvent();
    // The base handles the event first and its level is returned unchanged, so counting does not
    // alter how the preview goes on or closes.
    if (Accepted("?Exportacion")) ++exports;
    return l;
  }
  // Atomic because the preview's thread adds to it while the test's thread polls it.
  std::atomic<int> exports{0};
};

class ReportDesktop : public QtTest {};

// The preview runs on a thread of its own while this one plays the user, so the effect of each
// click is waited for, up to 5 seconds, rather than read at once.
TEST_F(ReportDesktop, ThePreviewShowsTheSampleReport) {
  ReportPreview preview;
  qttest::EndProcedures end;  // the preview's thread ends before the preview goes
  const auto doc = sample_report();
  // The step to the next page further down needs a second page.
  ASSERT_GE(doc->page_count(), 2);
  preview.SetPages(doc);
  const int t = proc::start([&] { preview.Display(); });
  QWidget* view = wait_window("PrintPreview");
  ASSERT_TRUE(view);
  auto* image = control<QLabel>(view, "?Imagen");
  ASSERT_TRUE(image);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !image->pixmap().isNull(); }, 5000));
  auto* pages = control<QLabel>(view, "?Paginas");
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->text(),
            QString::fromStdString(fmt::format("Página 1 de {}", doc->page_count())));
  auto* exportacion = control<QPushButton>(view, "?Exportacion");
  // The assignment inside the condition is intended: the button is looked up again at each poll
  // until it is found, and the pointer is then used for the click.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (exportacion = control<QPushButton>(view, "?Exportacion")); }, 5000));
  save(view, "qt_preview.png");

  QTest::mouseClick(exportacion, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.exports == 1; }, 5000));
  QTest::mouseClick(control<QPushButton>(view, "?Siguiente"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The label is looked up anew at each poll, and a null result only means another try.
        auto* p = control<QLabel>(view, "?Paginas");
        return p && p->text().startsWith(QStringLiteral("Página 2 de"));
      },
      5000));
  auto* zoom = control<QComboBox>(view, "?Zoom");
  ASSERT_TRUE(zoom);
  zoom->setCurrentIndex(1);  // "Ancho de página", as the user picks it
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the signal is emitted by hand.
  emit zoom->activated(1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        auto* area = view->findChild<QScrollArea*>(QStringLiteral("?Imagen:scroll"));
        auto* l = control<QLabel>(view, "?Imagen");
        // At page width the picture is taller than the visible part of its scroll area, which
        // tells this zoom from a page fitted whole.
        return area && l && !l->pixmap().isNull() &&
               l->pixmap().height() > area->viewport()->height();
      },
      5000));
  save(view, "qt_preview_ancho.png");
  QTest::mouseClick(control<QPushButton>(view, "?Cerrar"), Qt::LeftButton);
  EXPECT_TRUE(finish(t));
}

// The printers and the process name are set before the dialog starts, and the dialog is cancelled,
// so nothing is printed.
TEST_F(ReportDesktop, TheOutputDialogShowsItsChoices) {
  const std::string folder = (std::filesystem::temp_directory_path() / "klld-salida-qt").string();
  std::filesystem::create_directories(folder);
  suite::set_output_folder(folder);
  report::printer().set_devices({"Oficina", "Contabilidad 2"});
  ZEF.PROCESO = "wnld:Lqd645r";
  qttest::EndProcedures end;
  const int t = proc::start([] { O_GETDEV(); });
  QWidget* view = wait_window("O_GETDEV");
  ASSERT_TRUE(view);
  auto* destination = control<QComboBox>(view, "?ZEF:DESTINO");
  ASSERT_TRUE(destination);
  // The two printers named above are among the six choices, and the first of them is the one
  // selected on opening.
  EXPECT_EQ(destination->count(), 6);
  EXPECT_EQ(destination->currentText(), QStringLiteral("Oficina"));
  save(view, "qt_salida.png");
  QTest::mouseClick(control<QPushButton>(view, "?Cancel"), Qt::LeftButton);
  EXPECT_TRUE(finish(t));
  // Read only after the dialog has ended: cancelling it must leave the process name empty too.
  EXPECT_TRUE(ZEF.PROCESO.empty());
  // The printer and the output folder are shared by the whole process, so both are put back before
  // the next test, and the folder is deleted once it is no longer the one in use.
  report::printer().configure_from_environment();
  suite::set_output_folder({});
  std::filesystem::remove_all(folder);
}

}  // namespace
