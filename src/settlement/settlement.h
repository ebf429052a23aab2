#pragma once
// The sibling libraries' services that work on the module's own settlement records (the
// header in the thread's LQE buffer and its lines LQD): the line writer of the settlement
// library, the computation library and the accumulation policy.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settlement/ldfnw_formulas.h"

// Adds one line to the header in the LQE buffer, from the LQD buffer as the caller left it
// (cleared, or with columns of its own) and these values. The line takes the header's tie
// (number, employee, retirement date), its organisational columns, payroll and agreement,
// and the re-settlement tie of an automatic re-settlement. manual: LQD:MANUAL_ (blank for a
// computed line). False, with the table's status in LQD, when the line cannot be added.
bool GRABARLQD(std::string_view concepto, double sal_pro, double valor, double horas,
               double dias_porc, std::string_view manual = {});

namespace kldfn {

// A row of the run's concept table as the computation reads it (the driver loads it from
// the concepts that carry a final-settlement policy).
struct Concept {
  std::string CONCEPTO;
  std::string TIPO;     // '1' earning
  std::string POL_DEF;  // the policy that says which formula computes it
  int PRIORIDAD = 0;    // order of the lines
};

// The 17-character group: scope (12), deferred flag (1), one concept (4) or blank.
struct Group {
  std::string TIPO_LIQ;
  std::string APLAZA;
  std::string CONCEPTO;
};
Group parse_group(std::string_view ldfnwg);
std::string make_group(std::string_view tipo_liq, std::string_view aplaza,
                       std::string_view concepto = {});

struct Outcome {
  int settlements = 0;  // headers computed
  int lines = 0;        // lines written
  // Headers that could not be computed, one reason each (a failed header writes nothing).
  std::vector<std::string> failures;
  // Headers left without a line, and why (a header without a salary or a retirement date
  // keeps the lines it had).
  std::vector<std::string> refusals;
  // Lines of the run's log: the computed lines kept because no formula recomputes them.
  std::vector<std::string> notes;
  bool ok() const { return failures.empty(); }
};

}  // namespace kldfn

// The computation library: computes and writes the lines of the scope in the group:
// "Particular", the header in the LQE buffer; "Global", every pending header the user may
// reach (deferred ones when the flag is '1'), leaving the LQE buffer as it was; with a
// concept in the group, only that concept of the header in the buffer. Only the computed
// lines of the concepts it recomputes are replaced: lines typed by hand, and lines of a
// concept whose policy it has no formula for, stay. Manual
// re-settlements and "TAXI" settlements are not its business in a "Global" run. Each header
// is computed in one transaction (joined to the caller's when one is open).
kldfn::Outcome LDFNW(std::string_view ldfnwg, const std::vector<kldfn::Concept>& tab_c);

// The payment order of the header in the LQE buffer (tabla "LQE", cnstabla its number):
// a CHQT row for the settlement's net to the header's bank account, with the next number of
// the company's payment orders; leaves "CHQT" in LQE:DESTINOFINANCIERO and the number in
// LQE:CNSFINANCIERO of the buffer (the header row is the caller's to store). False, with the
// reason and the buffer unchanged, when no order was made.
bool O_GENCHQT(std::string_view tabla, int32_t cnstabla, std::string* why = nullptr);

// Earnings less deductions of a settlement's lines (automatic re-settlement lines count their
// difference; lines paid in kind do not count).
double settlement_net(int32_t cns_lqe);

// The accumulation policy: accumulates the lines of the header in the LQE buffer (process
// 'DACA', in the header's accumulation period, replacing the rows an earlier closing wrote)
// and leaves '2' in LQE:ESTADO of the buffer when every row was written. The header row is
// the caller's to store. False, with the reason, when it did not close the settlement.
bool DACA(std::string* why = nullptr);

namespace kldfn {

// The kinds under which the components register.
inline constexpr const char* kComputationKind = "calculo";
inline constexpr const char* kPolicyKind = "politica";

// Registers LDFNW (its argument the 17-character group) and DACA (no argument) as named
// components, once. A component returns nothing: what it did stays for the calling thread.
void register_components();
// The concept table the LDFNW component reads on this thread; the driver sets it for its run.
void set_concept_table(std::vector<Concept> tab_c);
// What the last LDFNW component call on this thread did.
const Outcome& last_outcome();
// Whether the last DACA component call on this thread closed the settlement, and why not.
bool last_policy_closed(std::string* why = nullptr);

}  // namespace kldfn
