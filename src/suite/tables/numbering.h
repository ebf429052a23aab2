#pragma once
// Number series: the last number taken of each series (settlement authorisations, voucher
// documents, payables ...).
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(CNS)
KLLD_CSTRING(MODULO, 61)  // the series
KLLD_LONG(CONSECUTIVO)    // the last number taken
KLLD_KEY(CNSLLAVE, true, "MODULO")
KLLD_RECORD_END(CNS)

KLLD_TABLE_DECLARE(CNS)
