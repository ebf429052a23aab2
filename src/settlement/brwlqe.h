#pragma once
// The pieces of the main settlement browse Wnld:BrwLqe that its window, the deletion window,
// the distribution and the settlement register share: settings, filters, lists, guards and
// checks, each testable on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/framework/browse.h"
#include "platform/rt/date.h"
#include "platform/ui/message.h"
#include "shared/header_lines.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/siblings/security.h"

namespace register_ {

// ---------------------------------------------------------------- the two lists

// The header list: the employee's names and the retirement motive read for each row.
struct HeaderList : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  std::string nombres;       // LOC:NOMBRES
  bool names_first = false;  // names before surnames (36 characters)
  void SetQueueRecord() override;
};

// The lines list: the lines tied to the header under the cursor by its number, employee and
// retirement date.
struct TiedLines : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  std::string date_picture;  // Sys:FormatFecha, as the deletion writes the dates
  void ApplyFilter() override;
  fw::RecordCheck ValidateRecord() override;

 private:
  bool told_no_lines_ = false;  // a date picture that is no date picture said once
};

// The tied lines with their concept's description and signed value (deductions negative), the
// concept cell red for a line paid in kind and yellow for one whose concept is missing, and
// the total of the others. With concept_rights, a line whose concept the user's self-service
// refuses is left out. With missing_concept_deducts, a line whose concept is missing counts as
// a deduction (negative, in the total), as the settlement's own computation takes it.
struct SignedLines : TiedLines {
  using TiedLines::TiedLines;
  bool concept_rights = false;
  bool missing_concept_deducts = false;
  std::string descripcion;  // loc:descripcion
  double valor = 0;         // loc:valor
  double total = 0;         // LOC:VALOR_LIQ
  bool concept_missing = false;
  // A re-settlement's lines: valor is the stored value signed (not less the revised
  // settlement's), valor_reliq the revised settlement's value signed, valor_neto their
  // difference and horas_neto that of the hours (never negated), each value with its total.
  bool with_original = false;
  double valor_reliq = 0;  // loc:valor_reliq
  double valor_neto = 0;   // loc:valor_neto
  double horas_neto = 0;   // loc:horas_neto
  double total_reliq = 0;  // LOC:VALOR_LIQ:3
  double total_neto = 0;   // LOC:VALOR_LIQ:2
  fw::RecordCheck ValidateRecord() override;
  void SetQueueRecord() override;
  void ResetFromView() override;
};

// The orders both browses give their lists: headers by employee with the entry locator on
// ?LQE:EMPLEADO, lines in key order ranged on the header's employee with a locator on the
// retirement date. The columns are each browse's own.
void order_header_list(HeaderList& headers, fw::LocatorClass& by_employee);
void order_lines_list(TiedLines& lines, fw::LocatorClass& by_date, HeaderList& headers);
// The columns of the lines list both browses show, the days heading each browse's own (and the
// value's picture, where a window shows amounts whole).
void add_line_columns(SignedLines& lines, const char* days_heading,
                      const char* value_picture = nullptr);
// A list's insert, change and delete buttons and the update procedure they run.
void list_buttons(fw::BrowseClass& list, const char* insert, const char* change, const char* remove,
                  int procedure);

// The employee row of the header into the thread's EMP buffer (cleared when it is missing).
void fetch_employee_of(const LQERecord& lqe);

// With a rights sum above 0, both "Insertar" buttons show only with the add right, both
// "Cambiar" with the change right, both "Borrar" with the delete right.
void hide_by_rights(ui::Window& w, const zef55::Rights& rights);
// The lists lose the actions the user may not take or whose buttons are hidden, and their
// pop-up menus when any is lost.
void list_actions(const ui::Window& w, const zef55::Rights& rights, fw::BrowseClass& headers,
                  fw::BrowseClass& lines);

// ---------------------------------------------------------------- opening

// The parameter rows the browses need, each with the text shown when its table is empty.
inline constexpr const char* kNoGeneralParameters = "Revise parametros generales - No Existen";
inline constexpr const char* kNoSettlementParameters =
    "Revise parametros DE LIQUIDACION - No Existen";
inline constexpr const char* kNoSeveranceParameters = "Revise parametros DE CESANTIAS - No Existen";
struct ParameterCheck {
  const char* caption;
  ui::Icon icon;
  // The statement's first row into the table's buffer; false, having said so, when the table
  // is empty or the statement is refused (the stop box).
  bool exists(db::TableAccess& table, const char* statement, const char* missing) const;
};

// The general, settlement and severance parameter rows into VSY, VLD and PCE; each missing
// one said in a box "Error Fatal" (all three are tested), false when any is missing.
bool parameter_rows_exist();

// GLO:VARFOTO (Emp:Foto) and GLO:VERFOTO (the user's Emp:Foto right, 'N' without a variable).
void read_photo_settings();

// The user variables the browse reads when it opens.
struct BrowseSettings {
  std::string aplica_ret;        // Lqe:AplicaRet, shown
  bool valida_otra = false;      // Lqe:ValidaOtraLQ 'S': the other-settlement warning
  bool ctrol_liq = false;        // Lqe:CtrolLiq 'S': no computation in state '1'
  bool mnj_seg = false;          // Lqe:MnjSeg 'S' ...
  bool seg_lqe = false;          // ... and the user's Lqe:SegLqe exactly 'S': no deletion in 'X'
  std::string excepted_motives;  // Lqe:Motivo_retiro when Klld:ManjCambioReg is 'S'
};
BrowseSettings read_browse_settings();

using shared::company_condition;
using shared::company_restricted;
using shared::self_service_condition;

// The header list's SQL filter: open states, no re-settlements, the company restriction and
// the user's self-service condition (O_VERSELFSV for "LQE", left in GLO:FILTRO_SELF).
std::string header_filter(bool by_company);
// The register's header filter: no state or re-settlement condition, only the company
// restriction and the user's self-service condition; blank when neither applies.
std::string register_header_filter(bool by_company);
// The register's refusal of a guarded list button for a closed settlement; nullopt for the
// others.
std::optional<std::string> register_refusal_for(std::string_view control);

// The buttons whose state follows the current header.
struct ButtonStates {
  bool liquida = true;   // ?BUTTON7
  bool autoriza = true;  // ?BUTTON8
  bool borrar = true;    // ?BUTTON14 and ?DELETE
};
ButtonStates button_states(const LQERecord& current, const BrowseSettings& s);

// The refusal of a guarded control for an authorised settlement; nullopt for the others.
std::optional<std::string> refusal_for(std::string_view control);

// Another open settlement of the header's employee (not the one on the header's retirement
// date, nor one whose motive is excepted), read into a buffer of its own. The statement sent
// when one is found; nullopt otherwise. A refused statement raises the stop box.
std::optional<std::string> other_settlement(const LQERecord& header,
                                            std::string_view excepted_motives);

// The photo of the employee for the browse's image: the file named by the employee variable
// GLO:VARFOTO, looked up only inside the configured photo folder (setting [Fotos] Carpeta of
// the settings manager). Empty when the user may not see photos, the employee is blank or has
// none, the name is not a plain file name or the file is not there.
std::string photo_folder();
std::string photo_file(std::string_view employee);
// The same for the employee variable named (the right to see it decided by the caller).
std::string employee_photo(std::string_view employee, std::string_view variable);
// The photo of the employee of the header in the thread's LQE buffer into the window's
// ?IMAGE1. The row images keep only the header, so the employee row is read here.
void show_photo(ui::Window& w);

// The totals under a settlement browse's lines, in the tab `parent`: "Total Liquidación
// ......." with ?LOC:VALOR_LIQ, the header's partial severance payments ?LQE:VLR_CES_PAR and
// "Total a Pagar......" with ?LOC:VALOR_LIQ:2 (to_pay, or the same total when null).
struct SettlementTotals {
  std::string parent;
  double* total = nullptr;
  double* to_pay = nullptr;
  std::string total_picture = "@n-15.2";
  std::string partial_picture = "@n-15.2";
  uint32_t total_colour = 0;  // 0: the window's own
};
void add_settlement_totals(ui::Window& w, const SettlementTotals& t);

// "El procedimiento X no está disponible en esta instalación" for an action that has not been
// installed; false when it said so.
bool call_action(std::string_view procedure, const std::string& arg = {});

// The distribution of payroll novelties into the lines of the header in the thread's LQE
// buffer (the button "Distrbucion"), for a user with the rights given (it adds and deletes
// lines and changes the header: all three rights). True when lines were written.
bool distribution_allowed(const zef55::Rights& rights);
bool distribute_novelties(const zef55::Rights& rights);

// The rows of the browse's header list for the export window, one value per column in their
// stored form, and the export itself.
struct HeaderListExport {
  std::vector<int> widths;                     // of the list's columns, in dialog units
  std::vector<std::vector<std::string>> rows;  // the list's values
};
void export_header_list(const HeaderListExport& list);

}  // namespace register_
