/*
 * Builds the SQL text for the payment relations from the report's scope. break_sql and bank_sql
 * start from the same join and append conditions, each with its own leading " AND ", while the
 * order is kept apart. That separation lets statement() and lines() reuse one condition, and lets
 * other queries embed it in a subselect.
 */
#include "payments/relpag_statement.h"

#include <algorithm>

#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"

namespace payments {
namespace {

// Ends with an open parenthesis that base() closes after the two excluded values.
constexpr const char* kBase =
    "LQE.EMPLEADO  =  LQD.EMPLEADO  AND LQE.F_RETIRO  =  LQD.F_RETIRO  AND LQE.CNS       =  "
    "LQD.CNS_LQE  AND  LQE.INDRELIQ NOT IN(";

std::string base() {
  return kBase + FNSQLFMT("1") + "," + FNSQLFMT("2") + ")";
}

bool all_states(const documents::ReportScope& s) {
  return rt::upper(rt::clip(s.state_code)) == "T";
}

std::string date_clause(const documents::ReportScope& s) {
  return s.date_column() + "  BETWEEN " + s.date(s.from) + " AND " + s.date(s.to);
}

std::string state_clause(const documents::ReportScope& s) {
  return "LQE.ESTADO  = " + FNSQLFMT(s.state_code);
}

// Splits a bound by position: "07  015" gives bank "07" here and branch "015" in branch_of, which
// starts at the fifth character.
std::string bank_of(std::string_view bound) {
  return rt::clip(rt::sub(bound, 1, 4));
}
std::string branch_of(std::string_view bound) {
  return rt::trim(rt::sub(bound, 5, 20));
}

// LQE.BANCO, or bank and branch as a pair, on one side of the range.
std::string bound_clause(const documents::ReportScope& s, std::string_view bound, bool lower) {
  const std::string bank = FNSQLFMT(bank_of(bound));
  const char* op = lower ? " >= " : " <= ";
  const std::string branch_code = branch_of(bound);
  if (!s.branch || branch_code.empty()) return "LQE.BANCO" + std::string(op) + bank;
  // The bank test is strict and the branch test inclusive, so the pair is compared as one value.
  // From bank 0007 branch 015, branch 014 of that bank is out, 015 is in, and bank 0008 is in with
  // whatever branch.
  return std::string("(LQE.BANCO ") + (lower ? ">" : "<") + " " + bank +
         " OR (LQE.BANCO = " + bank + " AND LQE.SUCURSAL" + op + FNSQLFMT(branch_code) + "))";
}

}  // namespace

std::string RelationSql::statement() const {
  return "SELECT * FROM LQE, LQD WHERE " + where + order;
}

std::string RelationSql::lines() const {
  // The order matters to relation_rows, which keeps the last line and the last branch it reads for
  // a settlement.
  return "SELECT LQD.* FROM LQD WHERE LQD.CNS_LQE IN (SELECT LQE.CNS FROM LQE, LQD WHERE " + where +
         ") ORDER BY LQD.CNS_LQE, LQD.CNS";
}

RelationSql break_sql(const documents::ReportScope& s) {
  RelationSql r;
  r.where = base();
  const char k = s.date_kind;
  // The branches differ in which conditions they use and in their sequence; swapping date and
  // state does not change the rows selected.
  if (all_states(s))
    r.where += " AND " + date_clause(s);
  else if (k == 'L' || k == 'C')
    r.where += " AND " + date_clause(s) + " AND " + state_clause(s);
  else
    r.where += " AND " + state_clause(s) + " AND " + date_clause(s);
  const std::string condition = rt::clip(s.filter);
  // This is a plain, case-sensitive text search: a filter that mentions LQE.FORMAPAGO anywhere
  // keeps the scope's payment form out.
  if (!rt::clip(s.payment_form).empty() && condition.find("LQE.FORMAPAGO") == std::string::npos)
    r.where += " AND LQE.FORMAPAGO  = " + FNSQLFMT(s.payment_form);
  if (!condition.empty()) r.where += " AND " + condition;
  // The scope's order goes first and its comma joins the fixed columns added below. With
  // "LQD.CONCEPTO" and kind 'L' the result is " ORDER BY LQD.CONCEPTO, LQE.EMPLEADO,LQE.F_LIQ".
  r.order = rt::clip(s.order).empty() ? " ORDER BY " : " ORDER BY " + rt::clip(s.order) + ",";
  if (!s.self_service.empty()) r.where += " AND " + s.self_service;
  r.order += k == 'L'   ? " LQE.EMPLEADO,LQE.F_LIQ"
             : k == 'C' ? " LQE.EMPLEADO,LQE.FECHACTABLE"
                        : " LQE.EMPLEADO,LQE.F_RETIRO";
  return r;
}

RelationSql bank_sql(const documents::ReportScope& s) {
  RelationSql r;
  r.where = base();
  if (!all_states(s)) r.where += " AND " + state_clause(s);
  r.where += " AND " + date_clause(s);
  r.where += " AND " + bound_clause(s, s.bank_from, true);
  r.where += " AND " + bound_clause(s, s.bank_to, false);
  if (!rt::clip(s.payment_form).empty())
    r.where += " AND LQE.FORMAPAGO  = " + FNSQLFMT(s.payment_form);
  if (!s.self_service.empty()) r.where += " AND " + s.self_service;
  const char k = s.date_kind;
  r.order = std::string(" ORDER BY LQE.BANCO,LQE.SUCURSAL,LQE.EMPLEADO,") + (k == 'L' ? "LQE.F_LIQ"
                                                                             : k == 'C'
                                                                                 ? "LQE.FECHACTABLE"
                                                                                 : "LQE.F_RETIRO");
  return r;
}

std::string bank_bound(std::string_view bank, std::string_view branch, bool with_branch) {
  if (!with_branch) return rt::clip(bank);
  // The bank part takes 4 characters so that the branch starts where branch_of looks for it.
  return rt::clip(rt::left(rt::clip(bank), 4) + rt::clip(branch));
}

}  // namespace payments
