#pragma once
// The organisational columns that employees, their agreement rows and the rows copied from
// them carry in this order.
#include "platform/db/table.h"

#define KLLD_ORG_COLUMNS      \
  KLLD_CSTRING(DPTO, 21)      \
  KLLD_CSTRING(CCOSTO, 21)    \
  KLLD_CSTRING(SECCION, 21)   \
  KLLD_CSTRING(AREA, 21)      \
  KLLD_CSTRING(NIVEL, 21)     \
  KLLD_CSTRING(UBICACION, 21) \
  KLLD_CSTRING(GRUPO, 21)     \
  KLLD_CSTRING(SUBGRUPO, 21)  \
  KLLD_CSTRING(PROYECTO, 21)
