#pragma once
// O_PERIODOS: the payroll period that holds a date.
#include "platform/rt/date.h"

// Sets GLO:ANO, GLO:MES and GLO:PRD to the period of CPR whose first and last days hold the
// date: of the payroll GLO:TIPO_NOM / GLO:CLASE_NOM when both are set, of any payroll
// otherwise (the first in key order). False, with the globals unchanged, when no period
// holds it. The flags are not used.
bool O_PERIODOS(rt::Date date, int flag = 0, int flag2 = 0);
