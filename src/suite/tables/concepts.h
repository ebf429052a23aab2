#pragma once
// Payroll concepts.
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(CPT)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_CSTRING(DESCRIPCION, 61)
KLLD_CSTRING(TIPO, 2)     // '1' earning, '2' deduction
KLLD_REAL(TIEMPO)         // default hours
KLLD_CSTRING(POL_DEF, 6)  // final-settlement policy; blank = not settled
KLLD_LONG(PRIORIDAD)      // order in the periodic payroll
KLLD_CSTRING(DSCT_PEND, 2)
KLLD_CSTRING(MOD_PREST, 2)   // 'S' loan concept
KLLD_CSTRING(MOD_AHORRO, 2)  // 'S' savings concept
KLLD_CSTRING(ACUMULA, 2)
KLLD_LONG(PRIOR_DEF)  // order in the final settlement
KLLD_CSTRING(DES_CORTA, 11)
KLLD_LONG(CNS_FACES)
KLLD_KEY(CPTLLAVE, true, "CONCEPTO")
KLLD_KEY(CPTLLAVE3, false, "DESCRIPCION")
KLLD_RECORD_END(CPT)

KLLD_TABLE_DECLARE(CPT)
