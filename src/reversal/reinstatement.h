#pragma once
// The procedures of the employee's reinstatement, one file each, and what they share: which
// processes' records in LQEMOV are the settlement's closing, and the agreement row's key. Each
// procedure works on the calling thread's LQE (the settlement) and EMP (its employee) and
// returns false, after its log line, when the settlement must not be reversed.
#include <functional>
#include <string>
#include <vector>

#include "reversal/journal_undo.h"
#include "reversal/undo_steps.h"

namespace reversal {

bool verces(Run& r);
bool ver_mlqe(Run& r);
bool mov_financiero(Run& r);
bool registro_reversa_acu(Run& r);
bool retirement_record(Run& r);
bool cancela_dte(Run& r);
bool social_security(Run& r);
bool updateemp(Run& r);

// The processes whose records are the settlement's closing: the posting's closing steps
// and the authorisation's closing without posting.
const std::vector<std::string>& closing_processes();
// The posting's own records (the severance row, the financial documents).
const std::vector<std::string>& posting_processes();

// A re-settlement (LQE:INDRELIQ '1' or '2'): the retirement steps leave it.
bool resettlement();
// GLO:IND_CONVENIO 1.
bool agreement_mode();
// The journal key of the agreement row the settlement names (EMPV of LQE:EMPLEADO and
// LQE:CONVENIO): UPDATEEMP's to undo. Blank outside agreement mode or for a contract
// (LQE:CNSEMPZ).
std::string agreement_row_key();

}  // namespace reversal
