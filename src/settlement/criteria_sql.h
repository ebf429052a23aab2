#pragma once
// The SQL condition and order of a classification: the chosen criteria (priority above 0,
// taken in the order given, which for GLO:QCL is its key order) become a condition to join
// to a statement with " AND " and an order to write after " ORDER BY ".
//
//   classification::CriteriaSql s =
//       classification::build_filter_and_order({.tables = {"LQD", "LQE"}});
//   if (!s.ok) { ui::message(s.error, "Revise", ui::Icon::Exclamation); return; }
//   std::string sql = "SELECT * FROM LQD, LQE WHERE ...";
//   if (!s.condition.empty()) sql += " AND " + s.condition;
//   sql += " ORDER BY " + (s.order.empty() ? "" : s.order + ",") + "LQD.EMPLEADO";
//
// Rules:
// - Columns are written "LQD:DPTO" or "LQD.DPTO" and come out as LQD.DPTO. Each must be a
//   column of a catalogued table and, when `tables` is not empty, of one of those tables;
//   otherwise nothing is built and `error` says which criterion and column.
// - Order: the column of every chosen criterion except "Empleado" (the reports order by the
//   employee themselves), joined by ",".
// - Condition: one term per chosen criterion, "COL >= low AND COL <= high", the terms
//   joined by `joiner`. The bounds are clipped and written by FNSQLFMT; blank bounds give
//   blank literals. A criterion of two columns (the payroll "Nomina": type, class) takes
//   characters 1-2 of each bound for the first column and 3-4 for the second, and selects
//   the pairs between the bounds in the order first column, then second.
// - With `dates`, the bounds of the date criteria ("Fecha de Retiro", "Fecha de
//   Liquidacion", "Fecha Contable") are day numbers in digits, written as dates in the
//   picture of Sys:FormatFecha; a bound that is no day number, or one after 31.12.9999, is
//   refused (date_range_problem).
// - A bound FNSQLFMT refuses (a NUL, bytes that are not UTF-8) is refused; so
//   is a text that would not fit in GLO:FILTRADO or GLO:ORDEN (10,039 characters).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/globals.h"

namespace classification {

struct CriteriaSqlOptions {
  std::vector<std::string> tables;  // the tables the statement reaches; empty: any
  bool dates = false;
  std::string joiner = " And ";
};

struct CriteriaSql {
  bool ok = true;
  std::string condition;
  std::string order;
  std::string error;  // why nothing was built, in the user's words
};

CriteriaSql build_criteria_sql(const std::vector<suite::QclEntry>& criteria,
                               const CriteriaSqlOptions& options = {});

// The same over GLO:QCL, left in GLO:FILTRADO and GLO:ORDEN (both blank when refused).
CriteriaSql build_filter_and_order(const CriteriaSqlOptions& options = {});

// The classification step of a report launcher, after the classification window: left
// without completing it, GLO:QCL is emptied and `left` decides; then GLO:FILTRADO and
// GLO:ORDEN are built, a criterion the builder refuses said (caption "Revise"). True when
// the report may run.
enum class Unclassified {
  Stop,       // "Proceso No Continuado": no report runs
  NoCriteria  // the report runs over every settlement of the range, in one group
};
bool classified(bool completed, Unclassified left, const CriteriaSqlOptions& options);

// The message for a bound of a date criterion that is a day number in digits after
// 31.12.9999; nullopt for any other bound. which: "Desde" or "Hasta".
std::optional<std::string> date_range_problem(std::string_view label, std::string_view bound,
                                              std::string_view which);

// True for the labels whose bounds are day numbers (compared clipped, without regard to case).
bool is_date_criterion(std::string_view label);

}  // namespace classification
