// The report frame's run: the rights before the output dialog, the destination and its
// files, the copy of the scope, the one run of the work, the end of the report (page count,
// page images, index and mail), the preview, and the shut-down that puts back the printer,
// its copies, the print file and the logo whatever happened.
#include <filesystem>

#include <fmt/format.h>

#include "classification/classification.h"
#include "documents/report_frame_state.h"
#include "frame/frame.h"
#include "platform/framework/request.h"
#include "platform/os/files.h"
#include "platform/os/image.h"
#include "platform/proc/registry.h"
#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "shared/module_globals.h"
#include "suite/output_folder.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/zef55.h"
#include "suite/tables.h"

namespace documents {

namespace testing {
// Takes one report from the access check to the preview. ReportFrame::Run settles the destination
// and scope, opens the report and hands the work a ReportRun, through which walks, rows and
// failures land in the frame's own state. A failure is a flag that later steps test, not an
// exception. The choices travel in suite globals such as ZEF and GLO, so the order of steps in Run
// matters. The thread's seam can stand in for the output dialog and collect what the run produced.
thread_local Seam seam;
}  // namespace testing

namespace {

namespace fs = std::filesystem;

// Case and clipped blanks do not count, so "EMAIL" selects the same branch as "Email".
bool is(std::string_view destination, std::string_view name) {
  return rt::upper(rt::clip(destination)) == rt::upper(name);
}

// What the run changes of the printer and the suite globals, put back at the shut-down.
class Restore {
 public:
  // Takes its snapshot when constructed, so it must exist before the dialog or the print set-up
  // changes any of these values.
  Restore()
      : device_(report::printer().device()),
        copies_(report::printer().copies()),
        to_file_(report::printer().to_file()),
        file_(report::printer().file_name()),
        logo_(ZEF.LOGO.get()) {}
  // Runs at every return of Run, early ones included. The device is set again only when it
  // differs.
  ~Restore() {
    report::Printer& p = report::printer();
    if (p.device() != device_) p.set_device(device_);
    p.set_copies(copies_);
    p.set_to_file(to_file_, file_);
    ZEF.LOGO = logo_;
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  std::string device_;
  int copies_;
  bool to_file_;
  std::string file_;
  std::string logo_;
};

// Leaves the choice in the globals that Run reads after the dialog. A cancel sets both signs that
// Run tests: the request and an empty ZEF.PROCESO.
void apply(const testing::OutputChoice& c) {
  if (c.cancel) {
    fw::GlobalRequest = fw::kRequestCancelled;
    ZEF.PROCESO.clear();
    return;
  }
  ZEF.DESTINO = c.destination;
  ZEF.TMPFILE = (fs::path(suite::output_folder()) / c.name).string();
  ZEF.GENPRINT = c.device;
  ZEF.NCOPIAS = static_cast<int16_t>(c.copies);
  ZEF.SLCFONT = 0;
  ZEF.LANDSCAPE = static_cast<uint8_t>(c.landscape ? 1 : 0);
}

// The base of the output files: a plain name inside the output folder; empty when
// ZEF:TMPFILE names anything else.
std::string output_base(const std::string& tmpfile) {
  // With the output folder /out, "/out/rep1" is accepted, while "/out/sub/rep1" and a bare "rep1"
  // give an empty result because their parent is not /out. Run refuses the report on an empty
  // result.
  const fs::path p(rt::clip(tmpfile));
  const std::string name = p.filename().string();
  if (!os::safe_join(suite::output_folder(), name)) return {};
  const fs::path folder = fs::path(suite::output_folder()).lexically_normal();
  if (p.parent_path().lexically_normal() != folder) return {};
  return (folder / name).string();
}

report::Options report_options(ReportScope& scope) {
  report::Options o;
  o.landscape = ZEF.LANDSCAPE.get() != 0;
  // With no font selected the option stays unset. A selected font without a typeface or a positive
  // size falls back to Arial and 8 points.
  if (ZEF.SLCFONT.get() != 0) {
    const int32_t style = ZEF.FONTSTYLE.get();
    // The global keeps blue in the high byte and the report wants red there, so the outer bytes
    // change places: 0x112233 becomes 0x332211.
    const uint32_t bgr = static_cast<uint32_t>(ZEF.FONTCOLOR.get());
    o.font = report::Font{.typeface = ZEF.TYPEFACE.text().empty() ? "Arial" : ZEF.TYPEFACE.text(),
                          .points = ZEF.FONTSIZE.get() > 0 ? ZEF.FONTSIZE.get() : 8,
                          .bold = (style & 0xFFF) >= zef55::kFontBold,
                          .italic = (style & zef55::kFontItalic) != 0,
                          .colour = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF)};
  }
  // A logo named by data is looked for in the logo folder only.
  const os::ImageFile logo = os::find_image(logo_folder(), ZEF.LOGO.get());
  // The path goes into the scope as well, where the work can read it. The scope must therefore be
  // copied before the options are built, or the copy would overwrite it.
  if (logo.status == os::ImageStatus::Ok) o.logo = scope.logo = logo.path;
  o.translate = [](std::string_view text) {
    return frame::module_translator().TranslateString(text);
  };
  return o;
}

// The caller's own text function wins. Otherwise code, table and message are joined without
// separators, so the table text must bring its own spaces; the driver's message is preferred over
// the general one.
std::string stop_text(const OnFailure& f, const db::Status& s, const std::string& statement) {
  if (f.text) return f.text(s, statement);
  std::string t = std::to_string(s.code) + f.table + (s.driver.empty() ? s.text : s.driver);
  if (f.with_statement) t += " " + statement;
  return t;
}

}  // namespace

// ---------------------------------------------------------------- the windows

fw::Level FrameProgress::TakeWindowEvent() {
  // The base class handles the event first and its level is returned unchanged; Alt+F11 only adds
  // the help.
  const fw::Level l = ProgressWindow::TakeWindowEvent();
  if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::AltF11) frame_.Help();
  return l;
}

fw::Level FramePreview::Open() {
  const fw::Level l = PrintPreviewClass::Open();
  AddButton("?Exportacion", "Exportacion");
  return l;
}

// The export button is dealt with here and leaves the preview open to the base class for every
// other control.
fw::Level FramePreview::TakeAccepted() {
  if (Accepted("?Exportacion")) {
    frame_.Export();
    return fw::Level::Benign;
  }
  return PrintPreviewClass::TakeAccepted();
}

// ---------------------------------------------------------------- the frame

ReportFrame::ReportFrame(const ReportDefinition& definition) : def(definition) {}
ReportFrame::~ReportFrame() {
  // A print file nothing was printed into goes.
  if (!print_file.empty() && os::size(print_file) == 0) os::remove(print_file);
}

// The flag is what stops the walks and the later steps of Run; the context keeps the reason.
// Before Run has made the context only the flag is set.
void ReportFrame::Fail(std::string reason) {
  failed = true;
  if (ctx) ctx->fail(std::move(reason));
}

bool ReportFrame::Tick() {
  // The window gets a turn at ticks 100, 200 and so on, so a cancel may be noticed up to 99 rows
  // late. Failure is tested on every tick.
  if (++ticks % 100 == 0 && progress_open) {
    if (testing::seam.capture) ++testing::seam.capture->turns;
    if (testing::seam.hooks && testing::seam.hooks->turn)
      testing::seam.hooks->turn(testing::seam.capture->turns);
    progress.TakeTurn();
  }
  return !Cancelled() && !failed;
}

void ReportFrame::Help() {
  frame::show_help(def.procedure);
}

std::vector<zef55::ExportColumn> export_columns(const ReportDefinition& def) {
  std::vector<zef55::ExportColumn> columns;
  int16_t n = 0;
  for (const ExportColumn& c : def.export_columns) columns.push_back({++n, c.name, 100, c.picture});
  return columns;
}

std::vector<zef55::ExportOption> export_options(const ReportDefinition& def) {
  std::string list;
  // Three columns give "1,2,3," with the comma kept after the last number.
  for (size_t n = 1; n <= def.export_columns.size(); ++n) list += std::to_string(n) + ",";
  return {{list},
          {";"},
          {"Spanish"},
          {""},
          {def.entry5},
          {""},
          {std::to_string(def.export_columns.size())},
          {"HTML|EXCEL|WORD|ASCII|XML|"},
          {"REPORT"}};
}

// Uses the rows gathered during the run, so exporting from the preview does not run the work
// again. Colons become underscores because Windows file names cannot hold them: "wnld:Lqd645r"
// gives "wnld_Lqd645r".
void ReportFrame::Export() {
  const std::vector<zef55::ExportColumn> columns = export_columns(def);
  const std::vector<zef55::ExportOption> options = export_options(def);
  std::string name = def.procedure;
  for (char& c : name)
    if (c == ':') c = '_';
  const auto base = os::safe_join(suite::output_folder(), name);
  if (!base) {
    ui::message("El nombre del reporte " + def.procedure + " no sirve de nombre de archivo",
                "Exportacion", ui::Icon::Exclamation);
    return;
  }
  ZEF55_WINEXPEXCEL(columns, rows, options, 0, def.export_title, 0, 1, *base);
}

run::Result ReportFrame::Run(const ReportWork& work) {
  // Made first, since every refusal and failure below is recorded in it and the result is read
  // from it.
  ctx = std::make_unique<run::Context>(def.procedure,
                                       ZEF.web_mode() ? run::Mode::Web : run::Mode::Desktop, log);
  frame::NameScope name(def.procedure);
  Restore restore;
  // Starts as cancelled, so each early return reports that; only the end of the preview changes it
  // to completed.
  fw::GlobalResponse = fw::kRequestCancelled;
  ZEF.PROCESO = def.procedure;
  GLO.FECHA = rt::today();
  GLO.HORA = rt::clock();

  // The rights before the dialog, so that a refused user changes nothing.
  if (!frame::verify_procedure(def.procedure)) {
    ctx->refuse("El usuario " + ZEF.USUARIO.text() + " no tiene acceso a " + def.procedure);
    return ctx->result();
  }
  if (testing::seam.choice)
    apply(*testing::seam.choice);
  else
    O_GETDEV();
  if (fw::GlobalRequest == fw::kRequestCancelled || ZEF.PROCESO.empty()) {
    // Cleared so that the cancelled request does not outlast this run.
    fw::GlobalRequest = 0;
    ctx->refuse("Proceso No Continuado");
    return ctx->result();
  }
  fw::GlobalRequest = 0;
  // The dialog's value was tested only for being empty, so the procedure's own name is set again.
  ZEF.PROCESO = def.procedure;
  tmpfile = output_base(ZEF.TMPFILE.get());
  if (testing::seam.capture) testing::seam.capture->tmpfile = tmpfile;
  if (tmpfile.empty()) {
    const std::string why = "El archivo de salida \"" + rt::clip(ZEF.TMPFILE.get()) +
                            "\" no es un nombre simple de la carpeta de salida " +
                            suite::output_folder();
    ui::message(why, "Revise", ui::Icon::Exclamation);
    ctx->refuse(why);
    return ctx->result();
  }

  report::Printer& printer = report::printer();
  const std::string destination = rt::clip(ZEF.DESTINO.get());
  if (destination == "Disco") {
    ZEF.SAVPRINTER = printer.device();
    if (!ZEF.GENPRINT.empty()) printer.set_device(ZEF.GENPRINT.text());
    // "rep1" becomes "rep1.pdf", while a name that already has an extension is kept.
    print_file = fs::path(tmpfile).has_extension() ? tmpfile : tmpfile + ".pdf";
    // Made now, the user's only, so that the print writes into it.
    std::string why;
    if (!create_empty(print_file, why)) {
      ui::message(why, "Reporte", ui::Icon::Exclamation);
      ctx->fail(why);
      return ctx->result();
    }
    printer.set_to_file(true, print_file);
  }
  // A number of copies the printer does not accept falls back to one.
  if (!printer.set_copies(ZEF.NCOPIAS.get())) printer.set_copies(1);

  scope = copy_scope();
  scope.date_picture =
      LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12");
  // A configured picture that fails the check is replaced, so dates still print.
  if (kllq::date_picture_problem(scope.date_picture)) scope.date_picture = "@D12";
  // The filter comes back in GLO.FILTRO_SELF, so the table name must be set before the call and
  // the result read after it.
  ZEF.SELFSV.clear();
  ZEF.SELFSV.ARCHIVO = "LQE";
  O_VERSELFSV(9, 9);
  scope.self_service = rt::clip(GLO.FILTRO_SELF.get());

  // Opening the file here is what turns on ReportRun::syt; for other destinations its calls do
  // nothing.
  if (is(destination, "Archivo")) {
    GLO.ARCHIVOASC = tmpfile + ".syt";
    std::string why;
    if (!syt.create(GLO.ARCHIVOASC.text(), why)) {
      ui::message(why, "Reporte", ui::Icon::Exclamation);
      ctx->fail(why);
      return ctx->result();
    }
  }

  std::string error;
  if (!def.layout) {
    ctx->fail("El reporte " + def.procedure + " no tiene formato");
    return ctx->result();
  }
  report = report::Report::open(def.layout(), report_options(scope), &error);
  if (!report) {
    ui::message(error, "Reporte", ui::Icon::Exclamation);
    ctx->fail(error);
    return ctx->result();
  }

  progress.Attach(process);
  progress.Window().alert(ui::key::AltF12).alert(ui::key::AltF11);
  progress.Open();
  progress_open = true;
  progress.SetUserString({});
  {
    classification::DescriptionsOnce descriptions;  // the break descriptions, once per run
    ReportRun r(*this);
    work(r);
  }
  progress.TakeTurn();  // a "Cancel" pressed since the last turn
  // Kept in a local before the window is closed; the steps below all decide by this one value.
  const bool cancelled = Cancelled();
  progress.Kill();
  progress_open = false;

  // Finished even after a cancel or failure, because the page count below needs the document.
  auto doc = std::make_shared<report::Document>(report->finish());
  std::string why;
  // A failed write has already closed the file in ReportRun::syt, so it is not closed a second
  // time here.
  if (syt.is_open() && !syt.close(why)) {
    ui::message(why, "Reporte", ui::Icon::Exclamation);
    Fail(why);
  }
  // The pages are counted whatever happened; images, index and mail only for a run that
  // completed.
  PageImages images;
  const bool images_wanted = is(destination, "MetaFile") || is(destination, "Email");
  if (!cancelled && !failed && images_wanted) {
    if (!write_page_images(*doc, tmpfile, def.index_line, images, why)) {
      ui::message(why, "Reporte", ui::Icon::Exclamation);
      Fail(why);
    }
  }
  {
    const int n = doc->page_count();
    size_t next_image = 0;
    for (int k = 1; k <= n; ++k) {
      std::string file;
      // Images exist for non-empty pages only, so they have their own index. If page 2 of 3 is
      // empty, pages 1 and 3 take files 0 and 1 and page 2 is counted with no file name. Without
      // images every name is empty.
      if (next_image < images.files.size() && !doc->page(k).empty())
        file = images.files[next_image++];
      CONTEOPAGINAS(file, n, k);
    }
  }
  // Failure is tested again because writing the images may have failed since the last test.
  if (!cancelled && !failed && is(destination, "Email") && !images.index.empty()) {
    const suite::MailResult mail =
        O_ENVIARMAIL(0, scope.company, {}, {}, {}, images.index, def.procedure, {});
    if (!mail.sent) {
      ui::message(mail.message, "Correo", ui::Icon::Exclamation);
      Fail(mail.message);
    }
  }
  if (testing::seam.capture) {
    testing::Capture& c = *testing::seam.capture;
    c.page_count = doc->page_count();
    if (!testing::seam.hooks || testing::seam.hooks->keep_output) {
      for (int k = 1; k <= doc->page_count(); ++k) c.pages.push_back(doc->dump(k));
      for (size_t i = 0; i < rows.size(); ++i) c.export_rows.push_back(rows.row(i));
    }
  }
  // A cancel is reported as a refusal, ahead of any failure.
  if (cancelled) {
    ctx->refuse("Reporte cancelado por el usuario");
    return ctx->result();
  }
  if (failed) return ctx->result();

  FramePreview preview(*this);
  preview.SetPages(doc);
  preview.SetINIManager(frame::settings_manager());
  if (testing::seam.capture) testing::seam.capture->previewed = true;
  preview.Display();
  preview.EmptyPages();
  fw::GlobalResponse = fw::kRequestCompleted;
  return ctx->result();
}

// ---------------------------------------------------------------- what the work is handed

const ReportDefinition& ReportRun::definition() const {
  return frame_.def;
}
const ReportScope& ReportRun::scope() const {
  return frame_.scope;
}
run::Context& ReportRun::context() {
  return *frame_.ctx;
}
report::Report& ReportRun::report() {
  return *frame_.report;
}

bool ReportRun::walk(db::TableAccess& table, const std::string& statement,
                     const OnFailure& on_failure, const std::function<bool()>& row) {
  // Null values mark a plain text, which is read as a long walk. The Statement overload passes a
  // pointer even when it has no values, so it never takes that path.
  return walk(table, statement, nullptr, on_failure, row);
}

bool ReportRun::walk(db::TableAccess& table, const Statement& statement,
                     const OnFailure& on_failure, const std::function<bool()>& row) {
  return walk(table, statement.text(), &statement.values(), on_failure, row);
}

bool ReportRun::walk(db::TableAccess& table, const std::string& text, const db::Args* values,
                     const OnFailure& on_failure, const std::function<bool()>& row) {
  if (frame_.failed || frame_.Cancelled()) return false;
  const bool bound = values && !values->empty();
  frame_.ctx->set_statement(text);
  // Shared by an overlong text, a failed start and a failed read. The run is marked failed before
  // the message is shown, and the false result can be returned directly.
  const auto failure = [&](const db::Status& s) {
    // What the user sees and copies reads as the statement the engine ran.
    const std::string statement = bound ? db::with_values(text, *values) : text;
    if (on_failure.clipboard) ui::set_clipboard(statement);
    const std::string shown = stop_text(on_failure, s, statement);
    frame_.Fail(shown);
    ui::stop(shown, statement);
    return false;
  };
  const std::string& statement = text;
  if (statement.size() > run::kStatementChars) {
    db::Status s;
    s.code = -1;
    s.text = fmt::format("La sentencia tiene más de {} caracteres", run::kStatementChars);
    return failure(s);
  }
  // A text is a report's record statement, of any size: on PostgreSQL read from the server
  // a chunk at a time. The bound ones, per document or employee, keep their one round trip.
  if (!values) table.long_walk();
  if (!(bound ? table.sql(statement, *values) : table.sql(statement)))
    return failure(table.status());
  while (table.next()) {
    // A row that returns false ends the walk early without making it an error: the walk still
    // returns true unless the run has failed or been cancelled.
    if (!row()) return !frame_.failed && !frame_.Cancelled();
    if (!frame_.Tick()) return false;
  }
  // The loop also ends when a read fails, so the status tells a normal end of rows from an error.
  if (table.status().code != db::kOk && table.status().code != db::kNoRecord)
    return failure(table.status());
  return !frame_.failed && !frame_.Cancelled();
}

bool ReportRun::tick() {
  return frame_.Tick();
}
bool ReportRun::cancelled() const {
  return frame_.Cancelled();
}
bool ReportRun::failed() const {
  return frame_.failed;
}

// The message box appears on the desktop only; in web mode the reason just goes to the context.
void ReportRun::fail(std::string reason) {
  if (frame_.ctx->desktop()) ui::message(reason, "Reporte", ui::Icon::Exclamation);
  frame_.Fail(std::move(reason));
}

void ReportRun::user_string(std::string_view text) {
  frame_.progress.SetUserString(std::string(text));
}

bool ReportRun::syt_on() const {
  return frame_.syt.is_open();
}

bool ReportRun::syt(const std::vector<std::string>& fields) {
  std::vector<std::string_view> v(fields.begin(), fields.end());
  // Returns true when no file is wanted, so the work can call it without asking first.
  if (!frame_.syt.is_open()) return true;
  if (frame_.syt.line(v)) return true;
  std::string why;
  // Closing supplies the reason for the failed line and turns off further writes.
  frame_.syt.close(why);
  fail(why);
  return false;
}

bool ReportRun::syt(std::initializer_list<std::string_view> fields) {
  // Tested before the strings are copied, which spares that cost on runs without the file.
  if (!frame_.syt.is_open()) return true;
  return syt(std::vector<std::string>(fields.begin(), fields.end()));
}

void ReportRun::export_row(const std::vector<std::string>& values) {
  frame_.rows.add(std::vector<std::string_view>(values.begin(), values.end()));
}

void ReportRun::export_row(std::initializer_list<std::string_view> values) {
  frame_.rows.add(std::vector<std::string_view>(values));
}

// Names are remembered per clipped code, so each employee is read once. An empty name is
// remembered too, and a blank code is not looked up at all.
std::string ReportRun::employee_name(std::string_view employee) {
  const std::string code = rt::clip(employee);
  auto at = frame_.names.find(code);
  if (at != frame_.names.end()) return at->second;
  std::string name;
  db::Table<EMPRecord> emp;
  emp.EMPLEADO = code;
  if (!code.empty() && emp.get(emp.EMPLLAVE))
    name = rt::clip(emp.APELLIDO.text()) + " " + rt::clip(emp.NOMBRE.text());
  frame_.names.emplace(code, name);
  return name;
}

std::string ReportRun::date(rt::Date d) const {
  return frame_.scope.date(d);
}

DocumentList& ReportRun::documents() {
  return frame_.documents;
}

// ---------------------------------------------------------------- entry points

run::Result run_report(const ReportDefinition& definition, const ReportWork& work) {
  // The frame lives for this call only; its destructor then removes an empty print file.
  ReportFrame frame(definition);
  return frame.Run(work);
}

bool register_report(const ReportDefinition& definition, ReportWork work) {
  return proc::register_procedure(
      definition.procedure,
      [definition, work = std::move(work)](const std::string&) { run_report(definition, work); });
}

std::string logo_folder() {
  const fw::INIClass* settings = frame::settings_manager();
  return settings ? rt::clip(settings->Fetch("Logos", "Carpeta")) : std::string();
}

}  // namespace documents
