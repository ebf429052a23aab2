// The calendar buttons of the report launchers' date range.
#include "settlement/report_range.h"

#include "shared/module_globals.h"
#include "suite/siblings/calendar.h"

namespace register_ {

bool take_range_calendar(fw::WindowManager& w, std::string_view start_button,
                         std::string_view end_button) {
  const bool start = w.Is(start_button);
  if (!start && !w.Is(end_button)) return false;
  w.Update();
  if (start) {
    GLO.F_D = O_CALENDAR(GLO.F_D.get());
    // With the end at the 10th, picking the 20th as start gives a range of the 20th to the 20th;
    // an end later than the new start stays as it was.
    if (GLO.F_H.get() <= GLO.F_D.get()) GLO.F_H = GLO.F_D.get();
  } else {
    GLO.F_H = O_CALENDAR(GLO.F_H.get());
  }
  w.Window().display();
  return true;
}

}  // namespace register_
