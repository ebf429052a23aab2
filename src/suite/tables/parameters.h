#pragma once
// Parameter tables of one row each: general (VSY), settlement (VLD), severance (PCE),
// social security (PSS) and withholding (PRF).
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(VSY)
KLLD_LONG(ID)
KLLD_CSTRING(CPTO_PARM, 5)  // concept whose variables parameterise the settlement
KLLD_CSTRING(CPTO_BAS, 5)
KLLD_REAL(SAL_MIN_LEGA)
KLLD_CSTRING(ENVIO_LIQ, 3)          // shipment of the final settlements
KLLD_CSTRING(REL_LAB_INTEGRAL, 21)  // labour relation of integral salary
// Columns added later go last: an upgraded database appends them.
KLLD_CSTRING(CDG_AHORRO, 5)  // kind of savings that a final settlement closes
KLLD_KEY(VSYLLAVE, true, "ID")
KLLD_RECORD_END(VSY)

// 69 bytes, as the parameters form's audit compares them. The row identifier the form
// primes is formed from the date and the clock (up to 15 digits): a real holds it exactly.
KLLD_RECORD_BEGIN(VLD)
KLLD_REAL(ID)
KLLD_CSTRING(F_RET_INCL, 2)  // 'S' the retirement date is included
KLLD_CSTRING(FMTO_LIQ, 6)    // print-format library of the settlement document
KLLD_CSTRING(DLL_LIQ, 6)     // computation component
KLLD_CSTRING(DESCRIPCION, 47)
KLLD_KEY(VLDLLAVE, true, "ID")
KLLD_RECORD_END(VLD)

KLLD_RECORD_BEGIN(PCE)
KLLD_LONG(ID)
KLLD_CSTRING(DESCRIPCION, 61)
// Four pairs of a severance concept and its interest concept.
KLLD_CSTRING(CPTO_CES1, 5)
KLLD_CSTRING(CPTO_INT1, 5)
KLLD_CSTRING(CPTO_CES2, 5)
KLLD_CSTRING(CPTO_INT2, 5)
KLLD_CSTRING(CPTO_CES3, 5)
KLLD_CSTRING(CPTO_INT3, 5)
KLLD_CSTRING(CPTO_CES4, 5)
KLLD_CSTRING(CPTO_INT4, 5)
KLLD_KEY(PCELLAVE, true, "ID")
KLLD_RECORD_END(PCE)

KLLD_RECORD_BEGIN(PSS)
KLLD_LONG(ID)
KLLD_CSTRING(NOVED_RET, 5)  // novelty code of a retirement
KLLD_CSTRING(DESCRIPCION, 61)
// Columns added later go last: an upgraded database appends them.
KLLD_CSTRING(NOVED_DESERT, 5)  // novelty code of a desertion removal
KLLD_CSTRING(NOVED_PRDMAS, 5)  // novelty code of an additional period
KLLD_KEY(PSSLLAVE, true, "ID")
KLLD_RECORD_END(PSS)

KLLD_RECORD_BEGIN(PRF)
KLLD_LONG(ID)
KLLD_CSTRING(DESCRIPCION, 61)
KLLD_KEY(PRFLLAVE, true, "ID")
KLLD_RECORD_END(PRF)

KLLD_TABLE_DECLARE(VSY)
KLLD_TABLE_DECLARE(VLD)
KLLD_TABLE_DECLARE(PCE)
KLLD_TABLE_DECLARE(PSS)
KLLD_TABLE_DECLARE(PRF)
