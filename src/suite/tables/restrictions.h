#pragma once
// Restriction lists: the codes (identity documents or employees) listed under a kind of
// list ('R' enrolment), with the text a warning shows for them.
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(LRST)
KLLD_CSTRING(TIPO, 2)
KLLD_CSTRING(CODIGO, 21)
KLLD_CSTRING(MENSAJE, 255)
KLLD_KEY(LRSTLLAVE, true, "TIPO", "CODIGO")
KLLD_RECORD_END(LRST)

KLLD_TABLE_DECLARE(LRST)
