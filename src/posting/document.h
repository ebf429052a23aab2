#pragma once
// The document of the settlement at hand: its number, text, keys and periods.
#include "posting/posting.h"

namespace posting {

// LOC:ANO, LOC:MES, LOC:PERIODO of LQE:PER_PRO_ACUM, also into GLO:ANO, GLO:MES, GLO:PRD.
void set_periods(Run& r);
// CONSECUTIVO with CREA_QEXEC: false when no number could be taken.
bool consecutivo(Run& r);

}  // namespace posting
