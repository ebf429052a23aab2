#pragma once
// Classification criteria and selection: what other subsystems call.
#include "platform/queue/queue.h"
#include "shared/module_globals.h"

// klld:FrmQTRC, "Registrar Estructura": the code of one structure index of a settlement line.
// It edits the entry the caller read into the list's buffer (that entry stays the list's
// current one) and, on "Aceptar", stores it there with its code in capitals. GLO:CIA_TRC holds
// the company whose values apply to per-company indexes. Returns the response, which
// GlobalResponse holds too: 1 stored, 2 cancelled or not allowed; after a cancel the buffer
// may hold a code the user typed, which was not stored.
int klld_FrmQTRC(q::Queue<QtrcEntry>& list);
// The registered procedure, on the module's QTRC.
void klld_FrmQTRC();

namespace classification {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace classification
