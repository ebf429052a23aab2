#pragma once
// The pieces of the main settlement browse Wnld:BrwLqe that its window, the deletion window
// and the distribution share: settings, filters, guards and checks, each testable on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "shared/header_lines.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/siblings/security.h"

namespace register_ {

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
