#pragma once
// The rows of the payment relations: the settlements a relation's statement selects, each
// taken once, with its employee, its net to pay, its branch and its break; their groups, the
// export rows and the comma-separated lines of the relation by break.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "documents/documents.h"
#include "payments/relpag_statement.h"
#include "platform/db/table.h"
#include "platform/rt/date.h"

namespace payments {

enum class Relation { ByBreak, ByBank, BankTotals };

// One settlement of a relation, as it is printed.
struct RelationRow {
  int32_t cns = 0;
  std::string employee;
  rt::Date retired = 0;
  std::string motive;
  rt::Date entered = 0;  // EMP:F_ANTIGUEDAD, or the settlement's LQE:F_INGRESO (direct contracts)
  std::string names;     // "APELLIDO NOMBRE"; blank for an employee not in EMP
  std::string account;   // EMP:CTA_BCO
  // "Total a Pagar": earnings less the other lines (in kind and unknown concepts out), less
  // the partial severance already paid.
  double net = 0;
  std::string branch, branch_name;    // the last "Sucursal AMA" of its lines, and its name
  std::string bank, bank_branch;      // LQE:BANCO, LQE:SUCURSAL
  std::string bank_text;              // "bank branch bankname", the bank relations' group
  std::string break_key, break_text;  // GLO:RPMTO, GLO:DESCPMTO (relation by break)
};

struct RelationOptions {
  bool by_break = true;          // KLLD:DISRMPTO per settlement; false: the bank relations
  bool direct_contract = false;  // Fc025:Mnj_Contrat 'S'
  // Each settlement as it is taken (the run log's trace); may be empty.
  std::function<void(const RelationRow&)> taken;
};

struct RelationResult {
  bool ok = true;  // false: a statement was refused (the stop box said so) or the run cancelled
  std::vector<RelationRow> rows;
};

// Walks the relation's statement in the run: a settlement is taken once, at its first row,
// whatever the order puts between its rows; with state 'T' only the states blank, '1', '2'
// and 'X'. The bank relations keep the settlements whose net is above 0. The lines, the
// employees and the code tables are read in one statement each. The thread's LQE, LQD, EMP
// buffers hold each settlement's row, a line of it and its employee for KLLD:DISRMPTO.
RelationResult relation_rows(documents::ReportRun& run, const RelationSql& sql,
                             const RelationOptions& options);

// Export rows, in key order. Relation by break: one per employee, branch and account (dates and
// motive of the first settlement); by bank: one per bank text, employee and account; bank
// totals: one per bank text with the number of settlements.
struct BreakExport {
  std::string employee, names, branch, branch_name;
  rt::Date entered = 0, retired = 0;
  std::string motive, account;
  double net = 0;
};
struct BankExport {
  std::string bank_text, employee, names, account;
  int32_t count = 0;
  double net = 0;
};
std::vector<BreakExport> break_export(const std::vector<RelationRow>& rows);
std::vector<BankExport> bank_export(const std::vector<RelationRow>& rows);
std::vector<BankExport> bank_totals_export(const std::vector<RelationRow>& rows);

// The comma-separated file of the relation by break: its header, and the fields of a
// settlement's line (the net "@n015.2", the count "@n015").
std::vector<std::string> csv_header();
std::vector<std::string> csv_fields(const RelationRow& row);

// The relations' report definitions and work, for the frame and its tests.
const documents::ReportDefinition& relation_definition(Relation which);
documents::ReportWork relation_work(Relation which);

}  // namespace payments
