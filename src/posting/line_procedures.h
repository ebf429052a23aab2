#pragma once
// The procedures of the per-line steps, one file each, on the thread's buffers (LQE the
// settlement, LQD and CPT the line, EMP its employee) and the run. Each returns false when
// the settlement must fail, after writing why.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "posting/posting.h"
#include "suite/tables/accounting.h"

namespace posting::lines {

// The concept variables of a line's concept that these steps read (blank when the concept
// has none).
struct ConceptSettings {
  std::string Especie;    // Ldf:Especie (4)
  std::string CPTORET;    // Kllg:CPTORET (20)
  std::string PasarNVNV;  // Daca:PasarNVNV (4)
};
ConceptSettings read_concept_settings(std::string_view concept_code);

// What the accounting lines read that does not change while a run posts, read once per run:
// the accounting definitions of each statement and the chart-of-accounts number of each
// account.
class RunCache {
 public:
  // The rows of the CCU statement; null (after the error's line) when it failed.
  const std::vector<CCURecord>* definitions(Run& r, const std::string& statement);
  // PUC:CNSPUC of the account, blank when the account is not in the chart.
  const std::string& cnspuc(const std::string& account);
  void clear() {
    definitions_.clear();
    cnspuc_.clear();
  }

 private:
  std::map<std::string, std::vector<CCURecord>> definitions_;
  std::map<std::string, std::string> cnspuc_;
};

// CONTABILIZA LQD: the line's accounting lines, or the line's concept into QCPTO.
bool contabiliza_lqd(Run& r, const ConceptSettings& c, RunCache& cache);

// What CONTABILIZA LQD hands to CREA_CPBTE for one definition row (CCU holds it).
struct Definition {
  std::string account;    // after the substitution
  std::string structure;  // the structure value
  std::string CPTORET;    // Kllg:CPTORET of the line's concept
  double value = 0;       // the line's value and hours
  double hours = 0;
};
// CREA_CPBTE: one accounting line (MCN) and its share of MCPTXT.
bool crea_cpbte(Run& r, const Definition& d, RunCache& cache);

// The severance consolidation: at most one CES row.
bool actualiza_ces(Run& r);

// The cost-centre historics HCC and HCM of the line, with the OGR distribution.
bool historicos(Run& r);
// The month of HCM written as the settlement's accumulation month LOC:MES is: blank-padded
// (" 5"), zero-padded ("05") or plain ("5 ").
std::string hcm_month(int month, std::string_view mes);
// DACA:CANC_MSP_AXE: every open allowance and loan of the employee marked fully paid.
bool cancela_msp_axe(Run& r);
// The allowance of the line (Daca:ModuAXE 'A').
bool auxilio(Run& r);
// The savings row of the line.
bool ahorro(Run& r);
// The loan of the line: MSP, its instalments LIB, its history HIP, its movements PCD.
bool prestamo(Run& r);
// The loan's movement of the period and the opening balances of its movements (PCD).
bool movimiento_pcd(Run& r);
// NVNV: the line as a payroll novelty of the employee's agreement.
bool nvnv(Run& r, const ConceptSettings& c);

// The journal of the rows the steps write (LQEMOV, process kProcess, the settlement in LQE).
// A record that cannot be kept fails the settlement with its line.
// kept: what the reversal needs besides the key (shared::with_added()).
bool journal_added(Run& r, const db::Record& row, std::string_view kept = {});
// before: before_image() of the row, taken before it was changed.
bool journal_changed(Run& r, const db::Record& row, std::string_view before);
bool journal_deleted(Run& r, const db::Record& row);
std::string before_image(const db::Record& row);

// A failed write: "ERROR" with the call's texts and the table; false.
bool write_failed(Run& r, const db::TableAccess& t, std::string_view table);

}  // namespace posting::lines
