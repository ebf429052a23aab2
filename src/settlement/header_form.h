#pragma once
// What the settlement header forms (Wnld:frmLqe, the register's Wnld:frmLqeEst and the
// re-settlements') share: the checks that refuse or warn when an employee is entered, the
// payroll-period defaults and lookups, the structure values, the state legend, the code checks
// and defaults before a write, and the write of a header with its lines in one transaction.
#include <functional>
#include <string>

#include "frame/form_frame.h"
#include "platform/db/table.h"
#include "shared/lqe.h"

namespace register_ {

// Update procedures of the header forms: the lists they open.
enum HeaderFormList : int {
  kEmployees = 1,
  kMotives,
  kPaymentForms,
  kJobs,
  kPeriods,
  kSettlementPeriods,
  kPerCompanyValues,
  kCommonValues,
};

// The settings of the checks that refuse an employee.
struct EmployeeRules {
  std::string other_settlement;   // Lqe:ValidaOtraLQ_O
  std::string regime_change;      // Klld:ManjCambioReg
  std::string direct_contract;    // Fc025:Mnj_Contrat
  std::string direct_department;  // Fc025:Cod_DP_DI
};
EmployeeRules read_employee_rules();

// The state codes a header may hold: blank, '1', '2' and 'X'.
bool valid_state(std::string_view state);

class HeaderForm : public frame::FormFrame {
 public:
  HeaderForm(std::string procedure, std::string window_id, std::string caption);

 protected:
  // Which query found another settlement of the employee.
  enum class Found { None, OtherSettlement, SameDate };

  // The declarations both forms make alike.
  static frame::FormControl employee_entry(const char* picture,
                                           std::function<fw::Level()> accepted);
  static frame::FormControl motive_entry(std::function<fw::Level()> accepted = {});
  static frame::FormControl payment_form_entry();
  static frame::FormControl job_entry(const char* list_button);
  static frame::FormControl social_security_list();
  static frame::FormControl accounting_date_spin();
  frame::FormControl calendar_button(const char* use, db::DateField& field);
  // "..." that picks the field's code among the structure index's values.
  frame::FormControl structure_button(const char* use, db::Field& field, const char* index);

  // The refusals of an employee now in EMP: the enrolment restriction, a direct contract and,
  // on an insert when Lqe:ValidaOtraLQ_O asks, another settlement. True, having said why,
  // when the employee may not be taken.
  bool employee_refused();
  // The warnings (not active, pensioned, integral salary) and the employee's payroll, which
  // must exist: Benign, or Notify with the focus on the employee.
  fw::Level employee_warnings_and_payroll();
  // The user must enter another employee: the header goes back to the row as the form read it
  // (as primed for an insert), so that completing later never writes a cleared row.
  fw::Level Refuse();
  void tell_other_settlement_of(const std::string& employee);

  // The employee's payroll calendar: the last closed period before the first open one is the
  // last payment, the first open one (or the last of the list) the accumulation period; with
  // `settlement_periods` only the periods of final settlements count.
  void period_defaults(bool settlement_periods);
  // A typed period code of the employee's payroll; a miss opens `list`. With `last_payment`
  // the last payment date follows the period.
  fw::Level period_typed(db::TextField& field, const char* control, bool last_payment, int list);
  // "...": the list on the field's period; the pick (or the period the list was on) replaces it.
  void period_button(db::TextField& field, int list);
  void last_payment_default();
  fw::Level structure_value(db::Field& field, const char* index);
  fw::Level Calendar(db::DateField& field);
  void accounting_date_default();

  // The state legend (only a user with the change right gets it); `unlock` runs on Yes.
  fw::Level state_legend(const char* legend, const char* caption,
                         const std::function<void()>& unlock);
  fw::Level refuse_state(const char* control);

  // A typed state, upper-cased: one of the codes, or refused.
  fw::Level state_typed(const char* control);
  // The state typed in "?LQE:ESTADO": locked (its prompt too) until the legend of Ctrl+F10,
  // which tells what each state means, unlocks it.
  void lock_typed_state();
  fw::Level typed_state_legend();

  // Every code on the form must name a row, and a changed state must be one of the codes;
  // the job only where the form shows it.
  fw::Level check_codes(const char* state_control, bool job_on_form = true);
  // A change or deletion of the header with its lines, in one transaction: a deletion takes
  // the lines with it, a new employee or retirement date carries them along. `lines_first`,
  // when given, writes the lines before that (false with the failure refuses the write).
  fw::Level Write(bool deleting, const std::function<bool(db::Status*)>& lines_first = {});
  // A deletion the user confirmed, with its lines (`lines_first` as for Write).
  fw::Level confirmed_delete(const std::function<bool(db::Status*)>& lines_first = {});

  // Another settlement of the employee in EMP that is not closed (state other than '2'),
  // whatever its kind, read apart from the form's header.
  bool other_open_settlement();
  // "...": the accumulation period picked in `list`; one before the current month is warned of.
  fw::Level accumulation_period_button(int list);
  // The employee's bank in each blank bank field (EMP as the form read it).
  void bank_defaults();
  // An insert's retirement motive among `motives` (DFLQEMTRS, split as O_BUSCAGR splits it)
  // sets the retirement and final-payment dates to the employee's contract expiry. A list that
  // splits into nothing is cleared, so that later motives set no date.
  void retirement_date_by_motive(std::string& motives);

  // Where a blank organisational column takes its value from: the field of that name.
  using ColumnSource = std::function<const db::Field*(const char* column)>;
  // What a completed header takes, in this order: the state stored as one blank, the
  // accounting date, the bank defaults, the blank organisational columns (from `source`, by
  // default the employee read again) and "Sucursal AMA", the contract number and, with
  // `stamps`, the salary-history number, the modification stamp and the user.
  void completion_defaults(bool stamps, const ColumnSource& source = {});

  LQERecord start_;  // the header as the form read it (as primed for an insert)
  EmployeeRules rules_;
  bool mark_ = false;          // another settlement of the employee was found
  Found found_ = Found::None;  // by which query

 private:
  bool OtherSettlement();
  fw::Level Missing(const std::string& text, const char* control);
  void PrimePeriod(const db::TextField& code);
  std::string buffer_period() const;
};

// " SELECT LQE.MOT_RETIRO FROM LQE  WHERE  LQE.EMPLEADO = ... AND  LQE.INDRELIQ NOT IN(...) AND ":
// the start of the queries for another ordinary settlement of the employee in EMP.
std::string other_settlements_of_employee();
// Runs a query of another settlement through WQBS (a refused one raises the stop box).
void query_settlements(const std::string& statement);

}  // namespace register_
