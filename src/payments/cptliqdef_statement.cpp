/*
 * Builds the SQL text of the payment sheets and of the concept totals from one report scope. Both
 * start from the same join of LQD lines to their LQE headers, add the date range and the state
 * clause, then call conditions(true) and pick an order by the date kind. Every helper after
 * joined_lines appends a fragment opening with " AND ", so joined_lines, which writes the WHERE,
 * has to run first.
 */
#include "payments/cptliqdef_statement.h"

#include "platform/rt/text.h"

namespace payments {
namespace {

std::string upper_clip(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// The lines of the settlements that are no automatic or manual re-settlement.
documents::Statement& joined_lines(documents::Statement& sql, const char* select_from) {
  return sql.add(select_from)
      .add(
          " WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  LQE.F_RETIRO  AND "
          "LQD.CNS_LQE   =  LQE.CNS  AND  LQE.INDRELIQ NOT IN(")
      .literal("1")
      .add(",")
      .literal("2")
      .add(")");
}

documents::Statement& date_range(documents::Statement& sql, const documents::ReportScope& s) {
  return sql.add(" AND ")
      .add(s.date_column())
      .add("  BETWEEN ")
      .date(s.from)
      .add(" AND ")
      .date(s.to);
}

documents::Statement& state_clause(documents::Statement& sql, const documents::ReportScope& s) {
  // Only 'T', in either case, drops the clause. A blank state code still filters, on a blank
  // literal, so it does not stand for every state.
  if (!all_states(s.state_code)) sql.add(" AND LQE.ESTADO  = ").literal(s.state_code);
  return sql;
}

}  // namespace

bool all_states(std::string_view state) {
  return upper_clip(state) == "T";
}

bool listed_state(std::string_view header_state) {
  const std::string e = upper_clip(header_state);
  return e.empty() || e == "1" || e == "2" || e == "X";
}

std::string sheet_statement(const documents::ReportScope& s) {
  documents::Statement sql(s);
  joined_lines(sql, "SELECT LQD.* FROM LQD,LQE");
  date_range(sql, s);
  state_clause(sql, s);
  if (upper_clip(s.concept_range) == "1")
    sql.add(" AND  LQD.CONCEPTO  BETWEEN ")
        .literal(s.concept_from)
        .add(" AND ")
        .literal(s.concept_to);
  sql.conditions(true);
  // The employee leads in each order because cptliqres_work finds a new settlement by comparing a
  // line with the one before it.
  switch (s.date_kind) {
    case 'L':
      sql.order(" LQD.EMPLEADO,LQE.F_LIQ,LQD.CONCEPTO");
      break;
    case 'C':
      sql.order(" LQD.EMPLEADO,LQE.FECHACTABLE,LQD.CONCEPTO");
      break;
    default:
      sql.order(" LQD.EMPLEADO,LQD.F_RETIRO,LQD.CONCEPTO");
  }
  return sql.text();
}

std::string totals_statement(const documents::ReportScope& s) {
  documents::Statement sql(s);
  joined_lines(sql, "SELECT * FROM LQD, LQE");
  state_clause(sql, s);
  date_range(sql, s);
  sql.add(" AND LQD.CONCEPTO >=  ")
      .literal(s.concept_from)
      .add(" AND LQD.CONCEPTO <= ")
      .literal(s.concept_to)
      .conditions(true);
  // Here the concept leads, which brings the lines of one concept together across employees.
  switch (s.date_kind) {
    case 'L':
      sql.order(" LQD.CONCEPTO,LQD.EMPLEADO,LQE.F_LIQ");
      break;
    case 'C':
      sql.order(" LQD.CONCEPTO,LQD.EMPLEADO,LQE.FECHACTABLE");
      break;
    default:
      sql.order(" LQD.CONCEPTO,LQD.EMPLEADO,LQD.F_RETIRO");
  }
  return sql.text();
}

}  // namespace payments
