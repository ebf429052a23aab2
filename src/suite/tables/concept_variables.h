#pragma once
// Concept variables: named values a concept carries for the computation and the windows
// (CVR), and the concept groupings that spread a concept over others by percentage (CAD).
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(CVR)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_CSTRING(VARIABLE, 51)
KLLD_CSTRING(VALOR, 255)
KLLD_CSTRING(TIPO_CARGA, 2)  // '1' periodic, '2' final settlements, '3' consolidated; blank any
KLLD_KEY(CVRLLAVE, true, "CONCEPTO", "VARIABLE")
KLLD_RECORD_END(CVR)

KLLD_RECORD_BEGIN(CAD)
KLLD_CSTRING(AGRUPACION, 5)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_REAL(Porcent)
KLLD_KEY(CADLLAVE, true, "AGRUPACION", "CONCEPTO")
KLLD_RECORD_END(CAD)

KLLD_TABLE_DECLARE(CVR)
KLLD_TABLE_DECLARE(CAD)
