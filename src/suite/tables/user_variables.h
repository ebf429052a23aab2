#pragma once
// User variables: named settings with a description, a type ("Alfanumerica" or "Numerica"),
// a value and a default. Some names carry a user code or a value of the run joined to them.
#include "platform/db/table.h"

KLLD_RECORD_BEGIN(VSV)
KLLD_CSTRING(IDVARIABLE, 51)
KLLD_CSTRING(RELACION, 3)
KLLD_CSTRING(ARGUMENTO, 21)
KLLD_CSTRING(DESCRIPCION, 255)
KLLD_CSTRING(TP_VARIABLE, 13)
KLLD_CSTRING(DATO, 255)
KLLD_CSTRING(DATO_DF, 255)
KLLD_CSTRING(PROCESO, 255)
KLLD_LONG(PRIORIDAD)
KLLD_AUTONUM(CNSVSV)
KLLD_KEY(VSVLLAVE, true, "IDVARIABLE", "RELACION", "ARGUMENTO")
KLLD_RECORD_END(VSV)

KLLD_TABLE_DECLARE(VSV)
