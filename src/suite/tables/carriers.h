#pragma once
// Carrier tables: their SQL property runs free statements whose result columns fill the
// text columns by position. They hold no rows of their own.
#include "platform/db/table.h"

// The row number comes last so that a result's first column lands in C1.
#define KLLD_CARRIER_COLUMNS \
  KLLD_CSTRING(C1, 256)      \
  KLLD_CSTRING(C2, 256)      \
  KLLD_CSTRING(C3, 256)      \
  KLLD_CSTRING(C4, 256)      \
  KLLD_CSTRING(C5, 256)      \
  KLLD_CSTRING(C6, 256)      \
  KLLD_CSTRING(C7, 256)      \
  KLLD_CSTRING(C8, 256)      \
  KLLD_AUTONUM(CNS)

KLLD_RECORD_BEGIN(WQBS)
KLLD_CARRIER_COLUMNS
KLLD_RECORD_END(WQBS)

KLLD_RECORD_BEGIN(WDUM)
KLLD_CARRIER_COLUMNS
KLLD_RECORD_END(WDUM)

KLLD_TABLE_DECLARE(WQBS)
KLLD_TABLE_DECLARE(WDUM)
