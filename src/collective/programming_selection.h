#pragma once
// The selection of a collective programming: the window's catalogue of criteria (over the
// employees EMP, or over their agreement rows EMPV), the condition and order built from the
// chosen ones, and the programming list filled with one row per active employee (per active
// agreement row) with the programming and the observation on the header it already has.
//
// The criteria are the window's own list, never GLO:QCL: their columns must be columns of the
// selection's table and their bounds enter the statement as literals only (the condition
// comes from the shared criteria builder, which compares the two columns of "Nomina" as
// pairs). "Sucursal AMA" is no column: each employee's affiliation to the service found when
// the window opened is tested against its bounds.
//
// One statement reads the employees with everything their rows need: the employee's ordinary
// header at the programmed retirement date (not a re-settlement; the lowest number when there
// are several), whether it has lines not in kind, the affiliation's branch and whether a
// disability counts at that date; so the run sends no statement per employee.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collective/programming_list.h"
#include "platform/queue/queue.h"
#include "platform/rt/date.h"
#include "suite/globals.h"

namespace collective {

using CriteriaList = q::Queue<suite::QclEntry>;

// Klld:ColectivasLQE selects employees; Klld:ColectivasLQECNV their agreement rows.
enum class Source { Employees, Agreements };

struct CriterionRow {
  const char* label;   // QCL:CLASIFICA
  const char* column;  // QCL:CAMPO
};
const std::vector<CriterionRow>& criteria_catalogue(Source source);

// The list emptied and filled with the catalogue in its order: priority 0, blank bounds, the
// label as prompt unless the structure index of that name has a description (VERDTR).
void fill_criteria(CriteriaList& list, Source source);
// The chosen criteria first, the highest priority first (Employees), or the unchosen first,
// then from the lowest priority up (Agreements); criteria of one priority stand in the
// catalogue's order, however they were ranked.
void sort_criteria(CriteriaList& list, Source source);
bool any_chosen(const CriteriaList& list);

// The values the window gathered, which every row carries.
struct Programming {
  rt::Date retirement = 0;          // GLO:F_D
  rt::Date settlement = 0;          // GLO:F_F
  rt::Date last_payment = 0;        // GLO:F_FD
  rt::Date final_payments = 0;      // LOC:F_RET_ANT
  rt::Date accounting = 0;          // LOC:FECHACTABLE
  uint8_t contract_expiry = 0;      // LOC:RPTAFCT
  std::string motive;               // LOC:MOTIVO
  std::string last_payment_period;  // LOC:PER_PRO_ULP
  std::string accumulation_period;  // LOC:PER_PRO_ACUM
  std::string payment_form;         // LOC:FORMAPAGO
  std::string social_security;      // LOC:INDAFECTSS
};

struct SelectionSql {
  bool ok = true;
  std::string error;      // why nothing was built, in the user's words
  std::string condition;  // the active state and the criteria, for GLO:FILTRADO
  std::string order;      // the criteria's columns and then the employee, for GLO:ORDEN
  bool ama = false;       // "Sucursal AMA" chosen, with its bounds (clipped, upper-cased)
  std::string ama_low, ama_high;
};
SelectionSql selection_sql(const std::vector<suite::QclEntry>& criteria, Source source);

// Called after each employee read: how many so far, the rows of the table, the name.
using SelectionProgress = std::function<void(int read, long long total, const std::string& name)>;

// The employees of the condition into `list` (emptied first), in the order, each row with the
// programming and its observation; within the user's self-service condition, the user's
// company when EmpXCia says so, and without the direct-contract department when
// Fc025:Mnj_Contrat says so. `ama_service` is the service of the "Sucursal AMA" (none: no
// employee has that affiliation). A statement the engine refuses stops the run (stop box).
void select_employees(const Programming& values, const SelectionSql& sql, Source source,
                      const std::optional<std::string>& ama_service, ProgrammingList& list,
                      const SelectionProgress& progress = {});

// The statement select_employees sends, for those who measure it.
std::string selection_statement(const Programming& values, const SelectionSql& sql, Source source,
                                const std::optional<std::string>& ama_service);

}  // namespace collective
