#pragma once
// The individual settlement register: what other subsystems call.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/queue/queue.h"
#include "platform/ui/list.h"
#include "platform/ui/message.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"

// ---------------------------------------------------------------- forms

// Wnld:frmLqe, the settlement header form. GlobalRequest 1 insert, 2 change, 3 delete, 6 view,
// on the header in the thread's LQE buffer (and the general parameters the caller left in VSY);
// GlobalResponse 1 when the user completed it. A deletion takes the header's lines with it and
// a change of employee or retirement date carries them along, each in one transaction.
void Wnld_frmLqe();

// Wnld:frmLqeEst, the register's header form: the request and the header as for Wnld:frmLqe.
// Ctrl+F10 unlocks the state for a user with the change right; a changed organisational
// structure goes to the header's lines (Klld:ActualizaDatos) in the header's transaction.
void Wnld_frmLqeEst();

// Wnld:FrmLQD, the settlement line form. The header in the thread's LQE buffer and, for 2, 3
// and 6, the line in LQD; GlobalResponse 1 when the user completed it.
void Wnld_FrmLQD();

// ---------------------------------------------------------------- the main browse and its actions

// Wnld:BrwLqe, the main settlement browse: the open headers, the lines of the one under the
// cursor with their total, and every action on a settlement.
void Wnld_BrwLqe();

// Wnld:BrwLqeLqd, the settlement register: every header whatever its state, the lines of the
// one under the cursor with their total, the header form that changes the state
// (Wnld:frmLqeEst), the format printing and the details.
void Wnld_BrwLqeLqd();

// Wnld:WinBorraLQD: deletes the computed lines of the settlement in the thread's LQE buffer
// (Particular) or of every pending one (Global) and, when asked, the headers with all their
// lines, unlinking what a deleted automatic re-settlement revised.
void Wnld_WinBorraLQD();

// KLLD:WINgenNVNLQE: the payroll and open period (GLO:TIPO_NOM, CLASE_NOM, ANO, MES, PRD) whose
// novelties the distribution takes, for the employee in the thread's EMP buffer. Returns the
// response (GlobalResponse too): 1 after the novelties browse ran on a valid choice, 2 otherwise.
int KLLD_WINgenNVNLQE();

// ---------------------------------------------------------------- the details of a settlement

// KPS035A, the details hub of the settlement in the thread's LQE buffer: its employee (left in
// the thread's EMP buffer for what it opens), the photo and fourteen consultations.
void KPS035A();
// pss022c: the header's general fields and the employee's current data (LQE and EMP buffers).
void pss022c();
// PS035: the severance figures of the header in the thread's LQE buffer.
void PS035();
// PS035B: the holiday periods of the employee in the thread's EMP buffer.
void PS035B();
// PS035E: the accumulated payroll values of the employee in the thread's EMP buffer.
void PS035E();

namespace register_ {

// Registers this folder's procedures by name.
void register_procedures();

// ---------------------------------------------------------------- a header and its lines

using shared::motive_in_list;

// The SET part that carries the structure columns changed from `before` to `after` to the
// lines (" LQD.DPTO = 'D2', LQD.CCOSTO= 'C9'"); blank when none changed.
std::string structure_assignments(const LQERecord& before, const LQERecord& after);

// The accumulations consultation's filter: the employee's rows, within the user's self-service
// conditions (that of the accumulations on their own rows, that of the employees on the
// employee), of the concept when one was picked (blank: every concept).
std::string accumulation_filter(std::string_view employee, std::string_view acu_condition,
                                std::string_view emp_condition, std::string_view concept_code);

// ---------------------------------------------------------------- structure codes of a line

// The "Estructura" tab of a line form: the structure indexes of the line with the line's code
// for each and the code's description. Each form keeps its own list. Two variants:
// - Criteria: the structure criteria of the line table, in index order; a change of the
//   company index is followed through every per-company entry, and a parent code with a
//   single child code in LQDTUP fills the child entry. Uses GLO:CIA_TRC and LQDTUP; GLO:QCL
//   is left as it was.
// - CompanyList: the indexes of the user's company (TRC) that have a line column, in the
//   order the database gives them; a stored code fills its children from DTUP.
class LineStructure {
 public:
  enum class Variant { Criteria, CompanyList };
  // `notice`: the icon of the two company-change messages.
  explicit LineStructure(Variant variant = Variant::Criteria,
                         ui::Icon notice = ui::Icon::Exclamation)
      : variant_(variant), notice_(notice) {}

  q::Queue<QtrcEntry> Entries;  // QTRC of this form

  // Refills the list from the line in the thread's LQD buffer.
  void Build();
  // Edits entry `row` (the first when 0 or out of range) in klld:FrmQTRC and follows a stored
  // code as the variant says. `redisplay` runs whenever the list changed. Returns the
  // response of the last structure entry window.
  int Edit(int row, const std::function<void()>& redisplay = {});
  // The non-blank codes into the line's columns.
  void write_back(LQDRecord& lqd) const;
  void Empty() { Entries.free(); }

  // The list control's columns and rows: eight, or the first three for the company list.
  ui::ListFormat Format() const;
  std::vector<ui::Row> Rows() const;

 private:
  void build_from_criteria();
  void build_from_company();
  int edit_criteria(int row, const std::function<void()>& redisplay);
  int edit_company(int row, const std::function<void()>& redisplay);

  Variant variant_;
  ui::Icon notice_;
};

// The line column that holds the index's code ("Sucursal" -> SUC_CIA; the name compared
// clipped and in any case); null when the index has none.
const char* structure_line_column(std::string_view index);

// ---------------------------------------------------------------- the line forms

// One settlement line form, as Wnld:FrmLQD and the re-settlement and agreement line forms
// configure it. Every form looks the concept up (CO2:SLCCPT), refuses a blank or unknown one
// at completion, stores a blank loan number as one blank, writes the structure codes back
// and marks a new line of a concept paid in kind (Ldf:Especie "B") with state '2'.
struct LineFormConfig {
  // Where the organisational columns of a new line come from: the employee, or the header
  // (then SUCURSAL, SUC_CIA and SUCURSALAMA still from the employee).
  enum class Origin { Employee, Header };
  // The re-settlement link a new line takes from its header: under an automatic
  // re-settlement (INDRELIQ '1'), under a manual one ('2'), or never.
  enum class Tie { Automatic, Manual, None };

  const char* procedure = "";  // its registered name, for security and help
  const char* window = "";
  const char* caption = "";
  int width = 0;  // dialog units; 0: the display's choice
  int height = 0;
  // "Valor :" and "Horas:" in the group "Actuales ", and, with previous values, the group
  // "Anteriores " with the previous amount and hours beside it.
  bool groups = false;
  bool previous_values = false;
  bool state_typed = true;  // "Liquidacion Manual :" and "Estado :" take typing
  int list_height = 0;      // of the structure list; 0: the display's choice
  Origin origin = Origin::Employee;
  Tie tie = Tie::Automatic;
  LineStructure::Variant structure = LineStructure::Variant::Criteria;
  ui::Icon notice = ui::Icon::Exclamation;  // of the company-change messages
  // The action text of a deletion in the caption; blank: none.
  const char* delete_text = "Registro a Borrar";
};

// Runs the line form: GlobalRequest 1 insert, 2 change, 3 delete, 6 view, the header in the
// thread's LQE buffer and, for 2, 3 and 6, the line in LQD; GlobalResponse 1 when the user
// completed it.
void run_line_form(const LineFormConfig& config);

// The description of an entry's code: DTX of its company when its values are per company,
// DTS otherwise; blank when the code has none.
void describe_structure_entry(QtrcEntry& entry);

}  // namespace register_
