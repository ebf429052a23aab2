#pragma once
// Small tables of the database tests.
#include "platform/db/table.h"

// Numbered by the database, with a non-unique key over a date and a unique one.
KLLD_RECORD_BEGIN(TQA)
KLLD_AUTONUM(CNS)
KLLD_CSTRING(EMPLEADO, 11)
KLLD_DATE(F_RETIRO)
KLLD_CSTRING(ESTADO, 2)
KLLD_REAL(VALOR)
KLLD_SHORT(NUM)
KLLD_TIME(HORA)
KLLD_STAMP(FCH_MDF)
KLLD_KEY(TQALLAVE0, true, "CNS")
KLLD_KEY(TQALLAVE, false, "EMPLEADO", "F_RETIRO")
KLLD_KEY(TQALLAVE2, true, "EMPLEADO", "NUM")
KLLD_RECORD_END(TQA)

// Identified by a unique code.
KLLD_RECORD_BEGIN(TQK)
KLLD_CSTRING(CODIGO, 6)
KLLD_CSTRING(NOMBRE, 31)
KLLD_LONG(ORDEN)
KLLD_KEY(TQKLLAVE, true, "CODIGO")
KLLD_RECORD_END(TQK)

// No identity at all.
KLLD_RECORD_BEGIN(TQN)
KLLD_CSTRING(TEXTO, 11)
KLLD_LONG(N)
KLLD_KEY(TQNLLAVE, false, "TEXTO")
KLLD_RECORD_END(TQN)

KLLD_TABLE_DECLARE(TQA)
KLLD_TABLE_DECLARE(TQK)
KLLD_TABLE_DECLARE(TQN)

// Adds a TQA row; returns its number.
int add_tqa(const char* empleado, int ymd, const char* estado = "", double valor = 0, int num = 0);
