#pragma once
// Day numbers and times as the module stores them.
// A date is the number of days since 28 December 1800 (4 = 1 January 1801, 0 = no date);
// date % 7 is the weekday (0 = Sunday). A time is hundredths of a second since midnight
// plus one (1 = 00:00:00.00, 0 = no time).
#include <cstdint>
#include <string_view>

namespace rt {

using Date = int32_t;
using Time = int32_t;

// Month and day overflow roll over: date(13, 1, 2024) is 1 January 2025, date(3, 0, 2024)
// is 29 February 2024. A date before day 1 or after 31 December 9999 gives 0.
Date date(int month, int day, int year);
int day(Date d);  // day, month and year of 0 (no date) are 0
int month(Date d);
int year(Date d);
int weekday(Date d);  // 0 Sunday .. 6 Saturday

// The last day a date can be: 31 December 9999.
Date last_date();

// yyyymmdd as a number (20241231) and back; 0 <-> 0. A bad number, or a day after
// last_date(), gives 0.
int32_t to_yyyymmdd(Date d);
Date from_yyyymmdd(int32_t ymd);
// "2026-04-30", as a setting gives a day; anything else (a day that does not exist, other
// separators, a missing or extra character) gives 0.
Date from_iso(std::string_view text);

Time time_of(int hours, int minutes, int seconds, int hundredths = 0);
int hours(Time t);
int minutes(Time t);
int seconds(Time t);
int hundredths(Time t);

// The current day and time. Tests, or the program from a setting, fix them; nothing else
// reads the system clock.
Date today();
Time clock();
void fix_today(Date d);  // 0 returns to the system clock
void fix_clock(Time t);  // 0 returns to the system clock

}  // namespace rt
