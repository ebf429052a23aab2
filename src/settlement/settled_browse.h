#pragma once
// The read-only browse the two reversal browses and the two settlement consultations share:
// settlement headers of one kind with the lines of the header under the cursor, their signed
// values and total, the employee's photo and the actions on the settlement (details, printing
// and, for the posted ones, the reversal). Each browse gives its name, window, which headers it
// lists and its columns.
#include <string>

#include "shared/lqe.h"

namespace register_ {
struct HeaderList;
}

namespace reversal {

struct SettledBrowseKind {
  const char* procedure;  // registered name
  const char* window_id;
  const char* caption;
  bool reversal;     // the "Devolución" button and the Lqe:AplicaRet display
  bool observacion;  // the header list shows LQE:OBSERVACION after the payment form
  // The row condition of the header list (company restriction and self-service included).
  std::string (*filter)(bool by_company);
  // A header the list keeps, read into LQE (and its employee into EMP).
  bool (*keeps)(const LQERecord& lqe, bool by_company);
  // What the consultations do otherwise; the reversal browses keep the defaults.
  // The header list's columns and the employee entry's picture (null: the reversal browses').
  void (*header_columns)(register_::HeaderList& headers) = nullptr;
  const char* entry_picture = "@s20";
  // The parameter rows the window needs (null: register_::parameter_rows_exist).
  bool (*parameters)() = nullptr;
  // A consultation: every line whatever the user's concept rights, a line whose concept is
  // missing as a deduction, no photo, "Total a Pagar" less the partial severance payments,
  // and "Imprime" prints the settlement under the cursor (GLO:CODESTADO '1' while ps034 runs,
  // a single blank afterwards).
  bool consultation = false;
};

void run_settled_browse(const SettledBrowseKind& kind);

}  // namespace reversal
