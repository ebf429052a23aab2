#pragma once
// What the two employee lists liq630r ("General") and liq640 ("Confirmadas") share: their
// statement over the settlement lines in a date range, the rules of their row loop (lines in
// kind and lines without header left out, the employee, fund and job of each row, the break
// values), their layouts, their list of one entry per employee and the rows of their
// comma-separated file and export.
//
//   documents::EmployeeList list(documents::ListKind::General, report, progress);
//   ... for each row of list_statement(...) in the thread's LQD buffer: list.row(); ...
//   list.finish();                 // liq640 prints its entries here
//   for (auto& fields : list.syt_lines()) ...
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/report_frame.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/rt/date.h"

namespace documents {

enum class ListKind {
  General,    // liq630r: every settlement that is no re-settlement, whatever its state
  Confirmed,  // liq640: only the closed ones (state '2')
};

// What the statement is built from: the launcher's globals as the report found them.
struct ListScope {
  std::string date_kind;      // GLO:FCH: 'L' settlement, 'C' accounting, anything else 'R'
  rt::Date from = 0, to = 0;  // GLO:F_D, GLO:F_H, both included
  std::string filter;         // GLO:FILTRADO, columns written with '.'
  std::string order;          // GLO:ORDEN
  std::string self_service;   // the user's self-service condition on LQE; blank: none
  std::string date_picture;   // Sys:FormatFecha; blank: the suite's
};

// "LQE.F_LIQ", "LQE.FECHACTABLE" or "LQE.F_RETIRO".
std::string list_date_column(std::string_view date_kind);
// The statement over LQD, with its ordering [order,] LQE.EMPLEADO, the date column.
std::string list_statement(ListKind kind, const ListScope& scope);

// One entry of the list: an employee (liq640), or an employee and break value (liq630r).
struct ListEntry {
  std::string rpmto, camrpmto, descpmto;
  std::string empleado, nombre;
  rt::Date f_ingreso = 0, f_retiro = 0;
  std::string oficio, oficio_descripcion;
  std::string fondo, fondo_descripcion;
  std::string ccosto;  // the employee's
  std::string docto_ident;
};

// The layouts; the values they bind are the names used by EmployeeList.
const report::Layout& liq630r_layout();
const report::Layout& liq640_layout();

// The header of liq630r's comma-separated file, written before its statement is sent.
const std::vector<std::string>& liq630r_syt_header();

class EmployeeList {
 public:
  // progress: the progress window's user string (the current employee's name).
  EmployeeList(ListKind kind, report::Report& report,
               std::function<void(std::string_view)> progress = {});

  // The row in the thread's LQD buffer; leaves the row's header, employee, fund, fund
  // description and job in the LQE, EMP, FEM, FNC and OFI buffers. liq630r prints its
  // detail; both keep the row's entry.
  void row();
  // After the last row: liq640 prints one employee line per entry.
  void finish();

  // In the list's order: ascending employee (and break value for liq630r).
  std::vector<ListEntry> entries() const;
  // The comma-separated lines (fields without their separators) and the export rows.
  std::vector<std::vector<std::string>> syt_lines() const;
  std::vector<std::vector<std::string>> export_rows() const;

  // What the row loop read, for the measurements: statements and keyed reads.
  struct Reads {
    long headers = 0, employees = 0, funds = 0, fund_names = 0, jobs = 0;
  };
  const Reads& reads() const { return reads_; }

 private:
  void read_header();
  void read_employee();
  void bind_line(const ListEntry& e, std::string_view ccosto);
  ListEntry current() const;

  ListKind kind_;
  report::Report& report_;
  std::function<void(std::string_view)> progress_;
  int32_t last_header_ = 0;
  bool header_found_ = false;
  std::string last_employee_;
  bool employee_read_ = false;
  std::string nombres_;
  std::map<std::string, std::string> fund_names_, job_names_;
  std::map<std::pair<std::string, std::string>, ListEntry> entries_;
  Reads reads_;
};

// The whole work of either list inside the report frame: the heading, liq630r's file header,
// the statement and its rows, liq640's lines, then the file lines and export rows.
void employee_list_work(ListKind kind, ReportRun& run);

// The two reports: their definitions and works (liq630r and liq640 run them in the frame).
extern const ReportDefinition kLiq630r;
extern const ReportDefinition kLiq640;
void liq630r_work(ReportRun& run);
void liq640_work(ReportRun& run);

}  // namespace documents
