#pragma once
// Self-service restrictions per user: a row with a table code holds the SQL condition that
// limits the user's rows of that table (blank: no limit); rows with a concept list the
// concepts the user may see (a user without concept rows sees every concept).
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(ZSSV)
KLLD_CSTRING(USUARIO, 31)
KLLD_CSTRING(TABLA, 21)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_CSTRING(CONDICION, 2048)
KLLD_KEY(ZSSVLLAVE, true, "USUARIO", "TABLA", "CONCEPTO")
KLLD_RECORD_END(ZSSV)

KLLD_TABLE_DECLARE(ZSSV)
