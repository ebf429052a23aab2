#pragma once
// LQEMOV: what a process wrote outside the settlement on its behalf, one row per row
// added, changed or deleted, so that the process can be undone exactly: the table and the
// key of the row, and for a changed or deleted row its image before. A step's records share
// a row of class 'L', ANTES holding them one a line (shared::JournalStep).
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(LQEMOV)
KLLD_AUTONUM(CNSMOV)
KLLD_LONG(CNSLQE)          // the settlement (LQE:CNS)
KLLD_CSTRING(PROCESO, 21)  // the process that wrote it
KLLD_CSTRING(CLASE, 2)     // 'A' added, 'M' changed, 'B' deleted, 'L' a step's records
KLLD_CSTRING(TABLA, 21)
KLLD_CSTRING(LLAVE, 256)   // the row's key, as the process writes it
KLLD_CSTRING(ANTES, 8001)  // the row before the change; blank for an added row
KLLD_STAMP(FCH_MDF)
KLLD_KEY(LQEMOVLLAVE, false, "CNSLQE", "PROCESO", "CNSMOV")
KLLD_RECORD_END(LQEMOV)

KLLD_TABLE_DECLARE(LQEMOV)
