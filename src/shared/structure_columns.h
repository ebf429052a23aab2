#pragma once
// The organisational columns a settlement header and its lines copy from the employee.

namespace shared {

inline constexpr const char* kStructureColumns[] = {
    "DPTO",        "CCOSTO",       "SECCION",  "AREA",     "NIVEL",     "UBICACION",   "GRUPO",
    "SUBGRUPO",    "PROYECTO",     "PRODUCTO", "CDG_CCF",  "DIVISION",  "SUBDIVISION", "SUC_CIA",
    "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "TIPO_NOM", "CLASE_NOM", "CLASE_EMP",   "OFICIO"};

}  // namespace shared
