#pragma once
// O_CALENDAR: a month calendar.
#include "platform/rt/date.h"

// Opens on the month of the date (today's month for no date). The user moves by month or
// year and presses a day, which is returned; closing or "Cancelar" returns the date given.
rt::Date O_CALENDAR(rt::Date date = 0);
