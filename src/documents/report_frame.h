#pragma once
// The frame every report of the module runs in. A report is a definition, filled once, and a
// work function; the frame does the rest: the output dialog and the security check, the
// progress window, the copy of the report scope, the one run of the work, the page count,
// the page images with their index and the mail, the comma-separated file, the preview with
// its "Exportacion" button, the help key and the shut-down that puts the printer back.
//
//   const documents::ReportDefinition kListado{
//       .procedure = "liq630r",
//       .layout = listado_layout,
//       .index_line =
//       "#REPORT,AT(208,1531,10523,6554),PAPER(PAPER:LETTER)#DETAIL,AT(8,,10508,146)",
//       .export_columns = {{"EMPLEADO", "@s20"}, {"NOMBRES", "@s40"}},
//       .export_title = ""};
//
//   void listado(documents::ReportRun& run) {
//     documents::Statement sql(run.scope());
//     sql.add("SELECT LQD.* FROM LQD, LQE WHERE ").add(run.scope().date_column())
//         .between().conditions(true).order("LQD.EMPLEADO");
//     db::Table<LQDRecord> lqd;
//     run.walk(lqd, sql.text(), {.table = " LQD "}, [&] {
//       run.user_string(run.employee_name(lqd.EMPLEADO.text()));
//       run.report().set("EMPLEADO", lqd.EMPLEADO.text());
//       run.report().print("detalle");
//       run.syt({lqd.EMPLEADO.text(), rt::format(lqd.F_RETIRO, "@d6.")});
//       run.export_row({lqd.EMPLEADO.text(), ...});
//       return true;
//     });
//   }
//
//   void liq630r() { documents::run_report(kListado, listado); }
//   documents::register_report(kListado, listado);   // "liq630r" in the procedure registry
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "shared/lqd.h"

namespace documents {

// ---------------------------------------------------------------- the definition

struct ExportColumn {
  std::string name;     // the heading (QHL:NOMBRE); every column is 100 wide
  std::string picture;  // how its values are shown (QHL:PICT)
};

// One report, as it fills it once.
struct ReportDefinition {
  std::string procedure;  // "liq630r": security, help, error reporter, export file name
  const report::Layout& (*layout)() = nullptr;
  std::string index_line;                    // first line of the page-image index ".wsy"
  std::vector<ExportColumn> export_columns;  // in order; their number is the export's n
  std::string entry5 = "0";                  // option 5 of the export ("1" for the wide ones)
  std::string export_title;
};

// ---------------------------------------------------------------- the scope

// The report scope as the launcher left it when the run started. The work reads only this
// copy: another window changing the globals meanwhile changes nothing in a running report.
struct ReportScope {
  char date_kind = 'R';       // GLO:FCH: 'L' settlement, 'C' accounting, anything else 'R'
  rt::Date from = 0, to = 0;  // GLO:F_D, GLO:F_H, both included
  // GLO:FILTRADO and GLO:ORDEN with ':' turned into '.' in the column names (quoted values
  // keep theirs), clipped; the globals keep the turned text too.
  std::string filter;
  std::string order;
  std::string classification;            // GLO:TPCLASIF: 'E', 'D' or 'U'
  std::string resettlement_state;        // GLO:LQEESTADO: 'N', 'A' or 'T'
  std::string state_text;                // GLO:ESTADOLQE
  std::string state_code;                // GLO:CODESTADO: blank, '1', '2', 'X' or 'T'
  std::string concept_range;             // GLO:RANGO_CPT: '1' or '0'
  std::string concept_from, concept_to;  // GLO:DESDE_CPT, GLO:HASTA_CPT
  std::string payment_form;              // GLO:FORMAPAGO
  std::string grouping;                  // GLO:CLA_REL: "Banco" or "Definida"
  bool branch = false;                   // GLO:TOMA_SUC
  std::string bank_from, bank_to;        // GLO:DESDE, GLO:HASTA
  // The user's self-service condition on settlements (O_VERSELFSV for "LQE"); blank: none.
  std::string self_service;
  std::string company;       // GLO:COMPANIA
  std::string user;          // GLO:USUARIO
  std::string date_picture;  // Sys:FormatFecha
  rt::Date today = 0;        // GLO:FECHA, set by the frame at the start
  rt::Time now = 0;          // GLO:HORA
  std::string destination;   // ZEF:DESTINO as chosen
  std::string printer;       // the printer's device for this run ("Disco": ZEF:GENPRINT)
  std::string logo;          // the logo file shown (blank: the layouts' own image)

  // "LQE.F_LIQ", "LQE.FECHACTABLE" or "LQE.F_RETIRO" by the date kind.
  std::string date_column() const;
  // A date as a statement writes it (kllq::date_literal with the date picture).
  std::string date(rt::Date d) const;
};

// ---------------------------------------------------------------- statements

// A statement being built, at most run::kStatementChars characters (longer: too_long() and
// the walk refuses it with a message, never sends it cut).
class Statement {
 public:
  explicit Statement(const ReportScope& scope) : scope_(scope) {}

  Statement& add(std::string_view text);
  Statement& literal(std::string_view value);  // FNSQLFMT
  Statement& date(rt::Date d);                 // kllq::date_literal
  // A "?" marker for the value, sent bound with the statement (a walk over the Statement): a
  // statement run once per document keeps one shape, prepared once per run.
  Statement& value(db::Arg v);
  Statement& date_value(rt::Date d) { return value(db::Arg::date(d)); }
  // " BETWEEN " from " AND " to, the scope's dates (after the column the caller wrote).
  Statement& between();
  // " AND " and the scope's filter when it is not blank; with self_service also " AND " and
  // the self-service condition when there is one.
  Statement& conditions(bool self_service);
  // " AND " and the condition when it is not blank.
  Statement& and_(std::string_view condition);
  // " ORDER BY " the scope's order, a comma when it is not blank, then tail.
  Statement& order(std::string_view tail);

  const std::string& text() const { return text_; }
  const db::Args& values() const { return values_; }
  bool too_long() const { return text_.size() > run::kStatementChars; }

 private:
  const ReportScope& scope_;
  std::string text_;
  db::Args values_;
};

// What the stop box says when a statement fails: the error code, the table (" LQD "), the
// driver's error text, a blank and, with_statement, the statement; with clipboard the
// statement is put on the clipboard first. text, when set, writes the whole message instead.
struct OnFailure {
  std::string table = " LQD ";
  bool with_statement = true;
  bool clipboard = true;
  std::function<std::string(const db::Status& status, const std::string& statement)> text;
};

// ---------------------------------------------------------------- the document list QLQD

// One document (one employee and retirement date) of the per-employee reports, with the
// organisational values of its first selected line.
struct DocumentEntry {
  std::string EMPLEADO;
  rt::Date F_RETIRO = 0;
  std::string DPTO, CCOSTO, SECCION, AREA, NIVEL, SUCURSAL, UBICACION, GRUPO, SUBGRUPO, PROYECTO;
  std::string CDG_CCF, DIVISION, SUBDIVISION, SUC_CIA, REL_LABORAL, REL_SINDICAL, TP_CONTR,
      SUCURSALAMA;
  int32_t PUNTERO = 0;  // order of first appearance, from 1
  std::string TIPO_NOM, CLASE_NOM;
  // The entry's organisational values back into a line buffer (for the break values).
  void to_line(LQDRecord& line) const;
};

// QLQD: unique on employee and retirement date, in the order of first appearance.
class DocumentList {
 public:
  // Adds the line's document when it is not listed yet; true when it was added.
  bool add(const LQDRecord& line);
  const std::vector<DocumentEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear();

 private:
  std::vector<DocumentEntry> entries_;
  std::set<std::pair<std::string, rt::Date>> keys_;
};

// ---------------------------------------------------------------- the run

class ReportFrame;

// What the work of a report is handed while it runs.
class ReportRun {
 public:
  explicit ReportRun(ReportFrame& frame) : frame_(frame) {}

  const ReportDefinition& definition() const;
  const ReportScope& scope() const;
  run::Context& context();
  // The engine's report over the definition's layout: values and bands.
  report::Report& report();

  // Sends the statement through table and walks its rows, calling row() for each (row
  // returns false to stop early). Every 100 rows the progress window gets its turn; a
  // "Cancel" pressed there stops the walk at that turn. A statement the engine refuses, or
  // a read that fails, raises the stop box (on_failure) and fails the run: then, and when
  // cancelled, it returns false and the frame sends nothing.
  bool walk(db::TableAccess& table, const std::string& statement, const OnFailure& on_failure,
            const std::function<bool()>& row);
  // The same with the statement's values bound to its markers; the stop box shows the
  // statement with its values written in.
  bool walk(db::TableAccess& table, const Statement& statement, const OnFailure& on_failure,
            const std::function<bool()>& row);
  // The same count and turn for a walk over the report's own lists (a call per entry).
  // False once the run is cancelled.
  bool tick();
  bool cancelled() const;
  bool failed() const;
  // Fails the run with the reason (said in a stop box on the desktop, in the log in web mode).
  void fail(std::string reason);

  // The progress window's user string.
  void user_string(std::string_view text);

  // A line of the comma-separated file ".syt": each field clipped and followed by ','; a
  // field holding ',' or '"' is quoted ('"' doubled); Latin-1 ('?' for what it lacks), CR
  // LF, 5,000 characters at most. Nothing unless the destination is "Archivo". False when
  // the file could not be written (the run then fails).
  bool syt(const std::vector<std::string>& fields);
  bool syt(std::initializer_list<std::string_view> fields);
  bool syt_on() const;  // the destination is "Archivo"

  // One export row (QDAT): the values of the report's columns in order, in their stored
  // form (dates as day numbers, numbers as digits); each cut to 255 characters.
  void export_row(const std::vector<std::string>& values);
  void export_row(std::initializer_list<std::string_view> values);

  // The employee's name as every report shows it: surnames, one blank, names (each
  // clipped); blank when the employee is not there. Read once per employee and run.
  std::string employee_name(std::string_view employee);

  // The date as statements write it (as scope().date()).
  std::string date(rt::Date d) const;

  // The document list QLQD of the per-employee reports (empty at the start of the run).
  DocumentList& documents();

 private:
  bool walk(db::TableAccess& table, const std::string& statement, const db::Args* values,
            const OnFailure& on_failure, const std::function<bool()>& row);
  ReportFrame& frame_;
};

using ReportWork = std::function<void(ReportRun& run)>;

// Runs the report: set-up (output dialog, rights), the work once, the end of the report,
// the preview, the shut-down. The result is also the thread's run::last_result(); the
// global response is completed only when the run completed.
run::Result run_report(const ReportDefinition& definition, const ReportWork& work);

// The report under its procedure name in the procedure registry (a report takes no
// argument); the definition is copied. False when the name is taken.
bool register_report(const ReportDefinition& definition, ReportWork work);

// The folder logo files are taken from (setting [Logos] Carpeta; a plain name inside it,
// never a path).
std::string logo_folder();

}  // namespace documents
