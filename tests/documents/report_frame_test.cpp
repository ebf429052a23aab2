// The report frame, through a small listing of employees: the work run once, the
// destinations and their files, the export, the page count, cancel, failed statements, the
// rights before the dialog and what the shut-down puts back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "documents/documents.h"
#include "documents/report_frame_state.h"
#include "frame/frame.h"
#include "platform/proc/registry.h"
#include "platform/report/printer.h"
#include "platform/report/recording_printer.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "report_frame_fixture.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/zef55.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"
#include "support/statements.h"

namespace documents {
namespace {

namespace fs = std::filesystem;
using testing::Capture;
using testing::OutputChoice;

// Binary mode keeps each "\r\n" as two bytes, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as empty text, so an empty result alone does not show that the file
// exists.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A missing path gives 0. A comparison with 0600 therefore fails for a missing file, but a test
// that only masks bits would pass, so such a test must check first that the file exists.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Splits at "\n" only, so a line of a CRLF file keeps its "\r": "a\r\nb\r\n" gives "a\r" and
// "b\r". The last line end adds no empty entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Sub-folders are listed as well as files. The names are sorted because directory_iterator
// promises no order, and the error code turns a missing folder into an empty list instead of an
// exception.
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Each pass must export three rows on one page. If the work were repeated for each logo row, the
// pass with no row would export nothing and the pass with two would export six.
TEST_F(ReportFrameTest, TheWorkRunsOnceWhateverTheRptLogoRows) {
  if (IsSkipped()) return;
  employees(3);
  for (int rows : {0, 1, 2}) {
    SCOPED_TRACE(rows);
    // What the previous pass stored would otherwise still be there, and the pass for 0 rows runs
    // first only by the order of the list.
    testsupport::exec("DELETE FROM VSV");
    if (rows >= 1) ASSERT_TRUE(fixture::set_user_variable("Rpt:Logo", "logo.png"));
    if (rows >= 2) ASSERT_TRUE(fixture::set_user_variable("RPT:LOGO", "logo.png"));
    testing::expect_windows(script);
    const Capture got = run({});
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(got.result.ok());
    EXPECT_EQ(got.response, 1);
    EXPECT_EQ(got.export_rows.size(), 3u);
    // An assertion rather than an expectation, because the next line indexes the first page.
    ASSERT_EQ(got.pages.size(), 1u);
    EXPECT_NE(got.pages[0].find("\"APELLIDO3 NOMBRE3\""), std::string::npos) << got.pages[0];
  }
}

TEST_F(ReportFrameTest, ArchivoWritesTheCommaSeparatedFileByteForByte) {
  if (IsSkipped()) return;
  employees(1);
  // Accents, a comma, a quote, a character Latin-1 lacks, trailing blanks.
  testsupport::exec("UPDATE EMP SET APELLIDO = 'PEÑA, GÓMEZ', NOMBRE = 'ANA \"LA\" Ω  '");
  // The run has to replace this text. Were it appended to, the exact comparison below would find
  // the old line in front.
  std::ofstream(fs::path(folder) / "reporte.syt") << "lo de antes\n";
  testing::expect_windows(script);
  const Capture got = run({.destination = "Archivo"});
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_TRUE(got.result.ok());
  EXPECT_TRUE(got.syt_exists);
  // Surname and name are joined by one blank into a single field, quoted because of its comma,
  // with the inner quotes doubled. Ñ and Ó become the single bytes D1 and D3, Ω becomes "?", and
  // the trailing blanks are dropped. The literal is split after \xD1 because the following "A" is
  // a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(got.syt,
            "E001,\"PE\xD1"
            "A, G\xD3MEZ ANA \"\"LA\"\" ?\",\r\n");
  // The file was there before the run with whatever mode ofstream gave it, so this also covers the
  // mode of a file that is replaced.
  EXPECT_EQ(mode_of(got.tmpfile + ".syt"), 0600u);
  EXPECT_EQ(GLO.ARCHIVOASC.text(), got.tmpfile + ".syt");
  // A report that writes no line still leaves the file, empty; in any letter case.
  statement = "SELECT * FROM EMP WHERE EMP.EMPLEADO = 'NADIE'";
  testing::expect_windows(script);
  const Capture none = run({.destination = "archivo"});
  EXPECT_TRUE(none.syt_exists);
  EXPECT_EQ(none.syt, "");
  // Other destinations write no ".syt" at all.
  fs::remove(none.tmpfile + ".syt");
  testing::expect_windows(script);
  const Capture printed = run({.destination = "Oficina"});
  // The file of the run before was removed first, since a leftover under the same name would look
  // like one written by this run.
  EXPECT_FALSE(printed.syt_exists);
}

TEST_F(ReportFrameTest, MetaFileWritesEachPageNumberedInFourDigitsAndTheIndex) {
  if (IsSkipped()) return;
  // No row: the only page is empty, so no image, no index; an index of an earlier run goes.
  statement = "SELECT * FROM EMP WHERE EMP.EMPLEADO = 'NADIE'";
  std::ofstream(fs::path(folder) / "reporte.wsy") << "viejo\r\n";
  testing::expect_windows(script);
  const Capture none = run({.destination = "MetaFile"});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(none.result.ok());
  // Comparing the whole folder shows at once that the old index is gone and that no image or other
  // file took its place.
  EXPECT_EQ(files_in(folder), std::vector<std::string>{});

  // 1,200 pages, one detail each.
  zef55::clear_counted_pages();
  // Each print of "hoja" has to fill a page of its own for the counts below to hold. The work must
  // return as soon as tick() gives false, which is how a run tells it to stop.
  const ReportWork pages = [](ReportRun& run) {
    for (int i = 1; i <= 1200; ++i) {
      run.report().set("EMPLEADO", "P" + std::to_string(i));
      run.report().print("hoja");
      if (!run.tick()) return;
    }
  };
  testing::expect_windows(script);
  const Capture got = run({.destination = "metafile"}, pages);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_TRUE(got.result.ok());
  ASSERT_EQ(got.pages.size(), 1200u);
  const std::vector<std::string> index = lines_of(slurp(got.tmpfile + ".wsy"));
  // One heading line and then one line for each page, so index[n] belongs to page n. With 1,200
  // pages both a padded number, 0001, and one that fills all four digits are seen.
  ASSERT_EQ(index.size(), 1201u);
  EXPECT_EQ(index[0], listing().index_line + "\r");
  EXPECT_EQ(index[1], got.tmpfile + "0001.png\r");
  EXPECT_EQ(index[1200], got.tmpfile + "1200.png\r");
  EXPECT_EQ(mode_of(got.tmpfile + "1200.png"), 0600u);
  EXPECT_EQ(mode_of(got.tmpfile + ".wsy"), 0600u);
  // A PNG file starts with the byte 0x89 followed by the letters "PNG", so the comparison skips
  // the first byte.
  EXPECT_EQ(slurp(got.tmpfile + "0001.png").substr(1, 3), "PNG");
  const auto counted = zef55::counted_pages();
  ASSERT_EQ(counted.size(), 1200u);
  // The list counts from 0 and the pages from 1, so entry 1199 is page 1200.
  EXPECT_EQ(counted[1199].page, 1200);
  EXPECT_EQ(counted[1199].total, 1200);
  EXPECT_EQ(counted[1199].file, got.tmpfile + "1200.png");

  // A shorter run under the same name leaves no page of the longer one beside its index.
  const ReportWork two = [](ReportRun& run) {
    for (const char* p : {"A", "B"}) {
      run.report().set("EMPLEADO", p);
      run.report().print("hoja");
    }
  };
  testing::expect_windows(script);
  run({.destination = "MetaFile"}, two);
  EXPECT_TRUE(fs::exists(got.tmpfile + "0002.png"));
  EXPECT_FALSE(fs::exists(got.tmpfile + "0003.png"));
  EXPECT_FALSE(fs::exists(got.tmpfile + "1200.png"));
  // The heading and two pages. The index is written anew, not continued from the 1,201 lines of
  // the longer run.
  EXPECT_EQ(lines_of(slurp(got.tmpfile + ".wsy")).size(), 3u);
}

TEST_F(ReportFrameTest, EmailPutsOneMessageWithTheIndexAndPagesIntoTheOutbox) {
  if (IsSkipped()) return;
  employees(2);
  ASSERT_TRUE(
      fixture::set_user_variable("Rpt:Correo:CIA1", "nomina@empresa.com, jefe@empresa.com"));
  testing::expect_windows(script);
  const Capture got = run({.destination = "EMAIL"});
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_TRUE(got.result.ok()) << got.result.reasons.front();
  const std::string outbox = (fs::path(folder) / "buzon").string();
  const auto mails = files_in(outbox);
  // Both recipients share one message. The count is asserted because mails[0] is read next.
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mode_of(outbox), 0700u);
  const std::string mail = slurp((fs::path(outbox) / mails[0]).string());
  EXPECT_EQ(mode_of((fs::path(outbox) / mails[0]).string()), 0600u);
  EXPECT_NE(mail.find("To: nomina@empresa.com, jefe@empresa.com\r\n"), std::string::npos);
  EXPECT_NE(mail.find("filename=\"reporte.wsy\""), std::string::npos);
  EXPECT_NE(mail.find("filename=\"reporte0001.png\""), std::string::npos);

  // Without recipients it says so, and nothing is sent.
  testsupport::exec("DELETE FROM VSV");
  // The message of the first run must go, or it would be counted against the runs below. files_in
  // gives an empty list whether or not the folder is created again.
  fs::remove_all(outbox);
  // Only the progress window and the message box are queued: a run that fails here does not reach
  // the preview.
  script.window("Generando Reportes...");
  script.answer("No hay destinatarios de correo para la compañía CIA1", ui::Ok);
  const Capture none = run({.destination = "Email"});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(none.result.outcome, run::Outcome::Failed);
  EXPECT_FALSE(none.previewed);
  EXPECT_TRUE(files_in(outbox).empty());

  // An address that could carry a header of its own is refused.
  ASSERT_TRUE(fixture::set_user_variable("Rpt:Correo:CIA1", "a@b.com\r\nBcc: otro@x.com"));
  script.window("Generando Reportes...");
  script.answer("no es válida", ui::Ok);
  const Capture bad = run({.destination = "Email"});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_FALSE(bad.result.ok());
  EXPECT_TRUE(files_in(outbox).empty());
}

TEST_F(ReportFrameTest, CancelStopsTheRunAtTheNextTurnAndSendsNothing) {
  if (IsSkipped()) return;
  employees(500);
  // With a valid recipient stored, a missing outbox can only come from the cancel and not from a
  // lack of addresses.
  ASSERT_TRUE(fixture::set_user_variable("Rpt:Correo:CIA1", "nomina@empresa.com"));
  zef55::clear_counted_pages();
  // The hook runs inside the work, while the progress window is on top. The press at row 150 does
  // not stop the work at once: rows 151 to 200 are still exported.
  each_row = [](ReportRun&, int n) {
    if (n == 150) ui::deliver(*ui::top_window(), ui::Input::press("?Progress:Cancel"));
  };
  script.window("Generando Reportes...");
  const Capture got = run({.destination = "Email"});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_FALSE(got.result.ok());
  // A completed run answers 1. A cancelled one answers 2, the same as a refused user or a
  // cancelled dialog.
  EXPECT_EQ(got.response, 2);
  EXPECT_FALSE(got.previewed);
  EXPECT_EQ(got.export_rows.size(), 200u);  // the turn at row 200 saw it
  EXPECT_FALSE(fs::exists(got.tmpfile + ".wsy"));
  EXPECT_FALSE(fs::exists(got.tmpfile + "0001.png"));
  EXPECT_FALSE(fs::exists(fs::path(folder) / "buzon"));
  EXPECT_EQ(zef55::counted_pages().size(), got.pages.size());  // counted all the same
}

TEST_F(ReportFrameTest, AFailedStatementFailsTheRunWithTheStopBoxAndSendsNothing) {
  if (IsSkipped()) return;
  employees(2);
  ASSERT_TRUE(fixture::set_user_variable("Rpt:Correo:CIA1", "nomina@empresa.com"));
  // The statement names a column the table does not have, so it fails when it is executed, after
  // the progress window has opened.
  statement = "SELECT * FROM EMP WHERE EMP.NO_HAY = 1";
  script.window("Generando Reportes...");
  // Going on from the stop box does not rescue the run: the result is still Failed, and the reason
  // holds both the table's name and the full statement.
  script.stop_answer(" EMP ", ui::StopChoice::GoOn);
  const Capture got = run({.destination = "Email"});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got.result.outcome, run::Outcome::Failed);
  ASSERT_FALSE(got.result.reasons.empty());
  EXPECT_NE(got.result.reasons[0].find(" EMP "), std::string::npos);
  EXPECT_NE(got.result.reasons[0].find(statement), std::string::npos);
  EXPECT_EQ(script.clipboard_history().back(), statement);
  EXPECT_FALSE(got.previewed);
  EXPECT_FALSE(fs::exists(got.tmpfile + ".wsy"));
  EXPECT_FALSE(fs::exists(fs::path(folder) / "buzon"));
}

// The trailing blank in "Disco " is ignored but letter case counts, unlike "Archivo", "MetaFile"
// and "Email", which the other tests also choose in other cases.
TEST_F(ReportFrameTest, DiscoPrintsToThePdfAndThePrinterComesBackAfterwards) {
  if (IsSkipped()) return;
  employees(2);
  report::Printer& p = report::printer();
  // Device and copies are set to values that differ from the run's "Oficina" and 2, so that a
  // setting left behind by the run would show.
  ASSERT_TRUE(p.set_device("Contabilidad 2"));
  ASSERT_TRUE(p.set_copies(3));
  report::RecordingPrinter recording;
  script.window("Generando Reportes...");
  script.window("PrintPreview").press("?Imprimir");
  const Capture got = run({.destination = "Disco ", .device = "Oficina", .copies = 2});
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_TRUE(got.result.ok());
  EXPECT_TRUE(fs::exists(got.tmpfile + ".pdf"));
  // Only the bits for group and others are looked at. A missing file would pass this with mode 0,
  // hence the check for the file just before.
  EXPECT_EQ(mode_of(got.tmpfile + ".pdf") & 0077, 0u);
  EXPECT_TRUE(recording.jobs().empty());  // to the file, not to the command
  EXPECT_EQ(ZEF.SAVPRINTER.text(), "Contabilidad 2");
  EXPECT_EQ(p.device(), "Contabilidad 2");
  EXPECT_EQ(p.copies(), 3);
  EXPECT_FALSE(p.to_file());

  // "disco" is a printer's name like any other: the pages go to the print command.
  script.window("Generando Reportes...");
  script.window("PrintPreview").press("?Imprimir");
  const Capture lower = run({.destination = "disco", .device = "Oficina", .copies = 2});
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(recording.jobs().size(), 1u);
  // The job goes to the device that was in force before the run, while the number of copies, 2,
  // comes from the choice. Afterwards the printer is back at 3.
  EXPECT_EQ(recording.jobs()[0].job.device, "Contabilidad 2");
  EXPECT_EQ(recording.jobs()[0].job.copies, 2);
  EXPECT_EQ(p.copies(), 3);
}

TEST_F(ReportFrameTest, ARefusedUserChangesNothingBeforeTheDialog) {
  if (IsSkipped()) return;
  employees(2);
  // With the rights table empty the user may not run the report, and the refusal has to come
  // before the choice is applied to anything.
  testsupport::exec("DELETE FROM ZDER");
  report::Printer& p = report::printer();
  ASSERT_TRUE(p.set_device("Contabilidad 2"));
  // A value other than the choice's "Disco", so a dialog that ran would be noticed by the change.
  ZEF.DESTINO = "Oficina";
  const Capture got = run({.destination = "Disco", .device = "Oficina", .copies = 5});
  ASSERT_TRUE(script.ok()) << script.report();  // no window opened
  EXPECT_EQ(got.result.outcome, run::Outcome::Refused);
  EXPECT_EQ(got.response, 2);
  EXPECT_EQ(ZEF.DESTINO.text(), "Oficina");  // the dialog never ran
  EXPECT_EQ(p.device(), "Contabilidad 2");
  EXPECT_EQ(p.copies(), 1);
  EXPECT_FALSE(p.to_file());
}

TEST_F(ReportFrameTest, ACancelledDialogOrABaseThatIsNoPlainNameRunsNothing) {
  if (IsSkipped()) return;
  employees(1);
  // One flag serves all four runs, so a single start of the work in any of them fails the test at
  // the end.
  bool ran = false;
  const ReportWork work = [&](ReportRun&) { ran = true; };
  const Capture cancelled = run({.cancel = true}, work);
  EXPECT_EQ(cancelled.result.outcome, run::Outcome::Refused);
  EXPECT_EQ(cancelled.response, 2);
  // A step up to the parent, an absolute path and a sub-folder: each would put the file outside
  // the plain folder and name the run expects.
  for (const char* name : {"../fuera", "/tmp/fuera", "sub/dir"}) {
    SCOPED_TRACE(name);
    script.answer("no es un nombre simple", ui::Ok);
    const Capture bad = run({.destination = "Archivo", .name = name}, work);
    EXPECT_EQ(bad.result.outcome, run::Outcome::Refused);
  }
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(files_in(folder).empty());
}

// The export must read the collected rows without using them up, or the second file would differ
// from the first.
TEST_F(ReportFrameTest, ExportacionTwiceExportsTheSameRows) {
  if (IsSkipped()) return;
  employees(3);
  script.window("Generando Reportes...");
  script.window("PrintPreview").press("?Exportacion").press("?Exportacion").press("?Cerrar");
  // Each pass types a file name of its own so that the two results can be compared. The name
  // offered first comes from the procedure, with "_" for the colon of "Prueba:Listado".
  for (int i = 0; i < 2; ++i)
    script.window("ZEF55:WINEXPEXCEL")
        .expect("?FILAS", "3 filas, 2 columnas")
        .expect("?ARCHIVO", (fs::path(folder) / "Prueba_Listado.html").string())
        .choose("?FORMATO", "ASCII")
        .type("?ARCHIVO", (fs::path(folder) / ("export" + std::to_string(i) + ".csv")).string())
        .press("?Exportar");
  // One box for each of the two exports.
  script.answer("Archivo generado", ui::Ok, 2);
  const Capture got = run({});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got.export_rows,
            (std::vector<std::vector<std::string>>{{"E001", "APELLIDO1 NOMBRE1"},
                                                   {"E002", "APELLIDO2 NOMBRE2"},
                                                   {"E003", "APELLIDO3 NOMBRE3"}}));
  const std::string csv = slurp((fs::path(folder) / "export0.csv").string());
  // The heading comes first, fields are parted by semicolons and none follows the last field,
  // unlike the ".syt" file, where every field is followed by a comma.
  EXPECT_EQ(csv,
            "EMPLEADO;NOMBRES\r\nE001;APELLIDO1 NOMBRE1\r\nE002;APELLIDO2 NOMBRE2\r\n"
            "E003;APELLIDO3 NOMBRE3\r\n");
  EXPECT_EQ(slurp((fs::path(folder) / "export1.csv").string()), csv);
}

TEST_F(ReportFrameTest, TheLogoComesFromTheLogoFolderAndIsPutBack) {
  if (IsSkipped()) return;
  employees(1);
  const fs::path logos = fs::path(folder) / "logos";
  fs::create_directories(logos);
  {
    // A real image is needed, because a name without a file behind it is not shown, as the third
    // case below checks.
    report::Document picture(400, 200);
    picture.text({0, 0, 400, 200}, "LOGO");
    ASSERT_TRUE(picture.write_png(1, (logos / "logo.png").string()));
  }
  ASSERT_TRUE(frame::settings_manager());
  fw::INIClass& settings = *frame::settings_manager();
  // The settings manager is shared by the whole program, so its file name is kept here and put
  // back after the loop.
  const std::string before = settings.FileName();
  settings.Init((logos / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Logos", "Carpeta", logos.string()));
  // The second name leads to the very file of the first, so it is turned down for its path and not
  // because the file is missing. The third is a plain name without a file.
  for (auto [name, shown] : {std::pair{"logo.png", true}, std::pair{"../logos/logo.png", false},
                             std::pair{"no.png", false}}) {
    SCOPED_TRACE(name);
    ZEF.LOGO = name;
    // A report that sets a logo of its own leaves it for nobody.
    const ReportWork work = [&](ReportRun& run) {
      ZEF.LOGO = "otro.png";
      listing_work()(run);
    };
    testing::expect_windows(script);
    const Capture got = run({}, work);
    ASSERT_EQ(got.pages.size(), 1u);
    // The work changes ZEF.LOGO before it prints, yet the page carries the earlier logo: the frame
    // has to settle the logo before it calls the work.
    EXPECT_EQ(got.pages[0].find((logos / "logo.png").string()) != std::string::npos, shown)
        << got.pages[0];
    EXPECT_EQ(ZEF.LOGO.text(), name);
  }
  settings.Init(before);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(ReportFrameTest, TheScopeIsCopiedWithDotsOnlyInColumnNames) {
  if (IsSkipped()) return;
  employees(3);
  // The colons inside the quotes must survive while those of EMP:EMPLEADO and EMP:NOMBRE become
  // dots. The doubled quote in 'a''b:c' stays inside the literal, so the colon after it is still
  // text.
  GLO.FILTRADO = "EMP:EMPLEADO >= 'E:002' AND EMP:NOMBRE <> 'a''b:c'";
  GLO.ORDEN = "EMP:EMPLEADO";
  GLO.FCH = "L";
  GLO.F_D = rt::date(3, 1, 2026);
  GLO.F_H = rt::date(3, 31, 2026);
  testsupport::exec(
      "INSERT INTO ZSSV (USUARIO, TABLA, CONCEPTO, CONDICION) VALUES ('ANA', 'LQE', ' ', "
      "'LQE.CCOSTO = ''CC1''')");
  std::string built;
  const ReportWork work = [&](ReportRun& run) {
    // The scope was copied before the work began, so this change must not reach the statement
    // built below.
    GLO.FILTRADO = "cambiado";  // another window meanwhile
    Statement s(run.scope());
    s.add("SELECT ")
        .add(run.scope().date_column())
        .between()
        .conditions(true)
        .order("EMP.EMPLEADO");
    built = s.text();
  };
  testing::expect_windows(script);
  run({}, work);
  ASSERT_TRUE(script.ok()) << script.report();
  const std::string d1 = kllq::date_literal(rt::date(3, 1, 2026));
  const std::string d2 = kllq::date_literal(rt::date(3, 31, 2026));
  // FCH "L" selects LQE.F_LIQ as the date column. The filter follows the dates, then the condition
  // stored for the user. EMP.EMPLEADO stands twice in the order: once from the call to order() and
  // once from GLO.ORDEN.
  EXPECT_EQ(built, "SELECT LQE.F_LIQ BETWEEN " + d1 + " AND " + d2 +
                       " AND EMP.EMPLEADO >= 'E:002' AND EMP.NOMBRE <> 'a''b:c' AND "
                       "LQE.CCOSTO = 'CC1' ORDER BY EMP.EMPLEADO,EMP.EMPLEADO");
}

TEST_F(ReportFrameTest, AltF11ShowsTheReportsHelp) {
  if (IsSkipped()) return;
  employees(1);
  // With one employee the hook runs once, so each key is delivered once. Only one box is queued
  // for the two keys, and it must name the report's procedure.
  each_row = [](ReportRun&, int) {
    ui::deliver(*ui::top_window(), ui::Input::press_key(ui::key::AltF12));
    ui::deliver(*ui::top_window(), ui::Input::press_key(ui::key::AltF11));
  };
  testing::expect_windows(script);
  script.answer("No hay ayuda definida para el procedimiento Prueba:Listado", ui::Ok);
  run({});
  ASSERT_TRUE(script.ok()) << script.report();
}

// The list works in memory, so this test needs no database and does not ask whether the fixture
// was skipped. Employee and date together form the key; the third line repeats E2 on day 10 and is
// turned down without touching the stored "D1".
TEST_F(ReportFrameTest, TheDocumentListKeepsTheFirstLineOfEachEmployeeAndDate) {
  DocumentList list;
  LQDRecord l;
  const auto line = [&](const char* e, rt::Date d, const char* dpto) {
    l.clear();
    l.EMPLEADO = e;
    l.F_RETIRO = d;
    l.DPTO = dpto;
    return list.add(l);
  };
  EXPECT_TRUE(line("E2", 10, "D1"));
  EXPECT_TRUE(line("E1", 10, "D2"));
  EXPECT_FALSE(line("E2", 10, "D3"));
  EXPECT_TRUE(line("E2", 11, "D4"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.entries()[0].EMPLEADO, "E2");
  EXPECT_EQ(list.entries()[0].DPTO, "D1");
  // PUNTERO counts from 1 in the order of adding, so the second entry has 2. The entries are not
  // sorted: E2 stays before E1.
  EXPECT_EQ(list.entries()[1].PUNTERO, 2);
  EXPECT_EQ(list.entries()[2].F_RETIRO, 11);
}

}  // namespace
}  // namespace documents

namespace documents {
namespace {

TEST_F(ReportFrameTest, ARegisteredReportRunsByItsNameAndExportName) {
  if (IsSkipped()) return;
  employees(2);
  // The name must be free before it is registered, since a second registration under a taken name
  // returns false.
  proc::unregister_procedure(kListing);
  ReportDefinition copy = listing();
  ASSERT_TRUE(register_report(copy, listing_work()));
  copy.procedure = "otro";                                   // the registry keeps its own copy
  EXPECT_FALSE(register_report(listing(), listing_work()));  // taken
  const OutputChoice choice{.destination = "Archivo"};
  testing::Seam& seam = testing::seam;
  Capture got;
  // proc::call passes only a name, so the choice and the capture reach the run through this shared
  // seam. It holds pointers to both, which must outlive the calls, and it is emptied afterwards so
  // that no later run uses them.
  seam = {&choice, &got};
  {
    ui::ScopedDisplay on(script);
    for (const char* name : {"Prueba:Listado", "PRUEBA:LISTADO@F"}) {
      testing::expect_windows(script);
      EXPECT_TRUE(proc::call(name)) << name;
    }
  }
  seam = {};
  proc::unregister_procedure(kListing);
  ASSERT_TRUE(script.ok()) << script.report();
  // The capture gathers rows over both calls, 2 + 2, while the file is replaced by each run and
  // holds only the last two.
  EXPECT_EQ(got.export_rows.size(), 4u);  // two rows a run
  EXPECT_EQ(slurp(got.tmpfile + ".syt"), "E001,APELLIDO1 NOMBRE1,\r\nE002,APELLIDO2 NOMBRE2,\r\n");
}

}  // namespace
}  // namespace documents

namespace documents {
namespace {

TEST_F(ReportFrameTest, APageThatCannotBeWrittenFailsTheRunAndLeavesNoPages) {
  if (IsSkipped()) return;
  ASSERT_TRUE(fixture::set_user_variable("Rpt:Correo:CIA1", "nomina@empresa.com"));
  // A folder where the second page goes.
  fs::create_directories(fs::path(folder) / "reporte0002.png");
  const ReportWork three = [](ReportRun& run) {
    for (const char* p : {"A", "B", "C"}) {
      run.report().set("EMPLEADO", p);
      run.report().print("hoja");
    }
  };
  script.window("Generando Reportes...");
  script.answer("No se pudo crear el archivo", ui::Ok);
  const Capture got = run({.destination = "Email"}, three);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got.result.outcome, run::Outcome::Failed);
  EXPECT_FALSE(got.previewed);
  EXPECT_EQ(files_in(folder), std::vector<std::string>{"reporte0002.png"});  // only the folder
}

}  // namespace
}  // namespace documents

namespace documents {
namespace {

TEST_F(ReportFrameTest, TheOutputDialogChoosesTheDestination) {
  if (IsSkipped()) return;
  employees(1);
  // This test calls run_report directly, so the real dialog opens. It is queued before the run's
  // own windows because it comes first.
  script.window("O_GETDEV")
      .expect("?ZEF:TMPFILE", "Prueba_Listado")  // the procedure's name, offered
      .choose("?ZEF:DESTINO", "Archivo")
      .type("?ZEF:TMPFILE", "listado_marzo")
      .press("?OK");
  testing::expect_windows(script);
  // An earlier name left here could be offered instead of the one made from the procedure.
  ZEF.TMPFILE.clear();
  run::Result result;
  {
    ui::ScopedDisplay on(script);
    result = run_report(listing(), listing_work());
  }
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(slurp((fs::path(folder) / "listado_marzo.syt").string()),
            "E001,APELLIDO1 NOMBRE1,\r\n");
  // Cancelled, nothing runs and nothing is written.
  script.window("O_GETDEV").choose("?ZEF:DESTINO", "MetaFile").press("?Cancel");
  {
    ui::ScopedDisplay on(script);
    result = run_report(listing(), listing_work());
  }
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(result.outcome, run::Outcome::Refused);
  // Choosing "MetaFile" before the cancel leaves neither image nor index; only the file of the
  // first run is there.
  EXPECT_EQ(files_in(folder), std::vector<std::string>{"listado_marzo.syt"});
}

}  // namespace
}  // namespace documents
