#pragma once
// The steps of a reversal run, shared between this folder's files.
#include "reversal/undo_steps.h"

namespace reversal {

void read_settings(Run& r);
void read_date_settings(Run& r);

// The settlement's accumulation period from LQE:PER_PRO_ACUM into the Run (and the run's
// GLO:ANO, GLO:MES, GLO:PRD).
void set_periods(Run& r);
// CONSECUTIVO: the reversal's document number and fields (integrated reversal only).
bool consecutivo(Run& r);
// The keys the posting stored for the settlement into Run::posted.
bool read_posted_keys(Run& r);
// VALIDA_PAGOS: sets Run::paid. False only when a statement failed.
bool valida_pagos(Run& r);
// buscar_prdsgte: the next open payroll period of type 'D' (Klld:ReversarAcu 'S' only).
bool buscar_prdsgte(Run& r);
// VALIDA_CONTA: the posting's vouchers removed when Daca:BorraMCP is 'S'.
bool valida_conta(Run& r);

// The reversal of the settlement in the LQE buffer in its own transaction; false when it was
// refused or failed (rolled back, the stop step run).
bool reverse_settlement(Run& r);

}  // namespace reversal
