/*
 * Prepares what a report needs to run in a test, from output folder and printers to user and
 * globals, and supplies a small listing to run. The listing's work and its layout meet only
 * through names: the work sets the values EMPLEADO and NOMBRE, and the fields of the band
 * "detalle" print them. Both forms of run end in the same call, with that listing's definition and
 * the script the test has filled beforehand.
 */
#include "report_frame_fixture.h"

#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"

namespace documents {
namespace {

namespace fs = std::filesystem;
using report::Control;
using report::Value;

report::Layout make_listing() {
  report::Layout l{.name = "LISTADO", .area = {500, 1000, 7500, 9000}};
  l.values = {{Value::Text, "EMPLEADO"}, {Value::Text, "NOMBRE"}};
  l.page_header = report::Band{.name = "cabecera",
                               .height = 600,
                               .controls = {{.kind = Control::Text,
                                             .x = 0,
                                             .y = 0,
                                             .width = 5000,
                                             .height = 200,
                                             .text = "Listado de prueba"},
                                            {.kind = Control::Image,
                                             .x = 6000,
                                             .y = 0,
                                             .width = 1000,
                                             .height = 500,
                                             .text = "TELVAR.JPG",
                                             .logo = true}},
                               .x = 500,
                               .y = 300};
  // A field's text is the name of the value it prints, so it must match one in l.values. The
  // columns keep a gap: the code ends at 1500 and the name runs from 1600 to 5600, inside the
  // area's width of 7500.
  const auto field = [](int x, int width, const char* name) {
    return Control{.kind = Control::Field,
                   .x = x,
                   .width = width,
                   .height = 180,
                   .text = name,
                   .picture = "@s40"};
  };
  l.details = {{.name = "detalle",
                .height = 200,
                .controls = {field(0, 1500, "EMPLEADO"), field(1600, 4000, "NOMBRE")}},
               // One page each.
               {.name = "hoja",
                .height = 200,
                .controls = {field(0, 1500, "EMPLEADO")},
                .page_after = true}};
  return l;
}

const report::Layout& listing_layout() {
  static const report::Layout l = make_listing();
  return l;
}

}  // namespace

// Built on the first call and shared by later ones. The index line repeats as text the layout's
// area and the 200 height of its details, so a change in make_listing has to be made here too.
const ReportDefinition& listing() {
  static const ReportDefinition d{
      .procedure = kListing,
      .layout = listing_layout,
      .index_line = "#REPORT,AT(500,1000,7500,9000),PAPER(PAPER:LETTER)#DETAIL,AT(,,,200)",
      .export_columns = {{"EMPLEADO", "@s20"}, {"NOMBRES", "@s40"}},
      .export_title = "Listado de prueba"};
  return d;
}

void ReportFrameTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  // mkdtemp overwrites the six X in place, so it needs a writable buffer; the resulting name is
  // unique, and tests running at once don't share a folder.
  std::string pattern = (fs::temp_directory_path() / "klld-reporte-XXXXXX").string();
  folder = ::mkdtemp(pattern.data());
  suite::set_output_folder(folder);
  report::printer().configure_from_environment();
  report::printer().set_devices({"Oficina", "Contabilidad 2"});
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.PROCESO_WEB = "";
  ZEF.LOGO = "";
  // The globals outlive the test object, so the filters and the order are blanked here. The user
  // must be the one granted the right below.
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = fixture::kCompany;
  GLO.FILTRADO = "";
  GLO.ORDEN = "";
  GLO.FILTRO_SELF = "";
  ASSERT_TRUE(fixture::grant_right("ANA", kListing));
}

// This also runs after a skipped SetUp, when folder is still empty and there is nothing to remove.
// The error code keeps a failed removal from throwing.
void ReportFrameTest::TearDown() {
  report::printer().configure_from_environment();
  suite::set_output_folder({});
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
}

// The three digits make text order equal numeric order up to E999; E1000 would sort before E101.
void ReportFrameTest::employees(int n) {
  db::Table<EMPRecord> e;
  for (int i = 1; i <= n; ++i) {
    e.clear();
    e.EMPLEADO = fmt::format("E{:03d}", i);
    e.APELLIDO = "APELLIDO" + std::to_string(i);
    e.NOMBRE = "NOMBRE" + std::to_string(i);
    ASSERT_TRUE(e.add()) << e.driver_error();
  }
}

// The lambda holds the fixture itself, so statement and each_row are read when the report runs and
// may be changed until then; the work must not outlive the test.
ReportWork ReportFrameTest::listing_work() {
  return [this](ReportRun& run) {
    db::Table<EMPRecord> emp;
    int n = 0;
    run.walk(emp, statement, {.table = " EMP "}, [&] {
      ++n;
      if (each_row) each_row(run, n);
      const std::string name = run.employee_name(emp.EMPLEADO.text());
      run.user_string(name);
      run.report().set("EMPLEADO", rt::clip(emp.EMPLEADO.text()));
      run.report().set("NOMBRE", name);
      run.report().print("detalle");
      run.syt({emp.EMPLEADO.text(), name});
      run.export_row({emp.EMPLEADO.text(), name});
      return true;
    });
  };
}

testing::Capture ReportFrameTest::run(const testing::OutputChoice& choice) {
  return run(choice, listing_work());
}

testing::Capture ReportFrameTest::run(const testing::OutputChoice& choice, const ReportWork& work) {
  return testing::run(listing(), work, choice, script);
}

}  // namespace documents
