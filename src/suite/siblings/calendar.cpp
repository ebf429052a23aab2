/*
 * Runs a modal month calendar. All 31 day buttons are created once, and show_month moves and hides
 * them whenever the month changes, so the event loop only tracks the month and year on view and
 * the date chosen.
 */
#include "suite/siblings/calendar.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/ui/window.h"

namespace {

const char* const kMonths[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                               "Mayo",       "Junio",   "Julio",     "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const char* const kDays[] = {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sa"};

int days_in(int month, int year) {
  // Day 0 of the next month is the last day of this one. For December this passes month 13, so it
  // relies on rt::date carrying into the next year.
  return rt::day(rt::date(month + 1, 0, year));
}

// Lays the day buttons of the month under their weekday.
void show_month(ui::Window& w, int month, int year) {
  w["?MES"].set_text(fmt::format("{} {}", kMonths[month - 1], year));
  const int first = rt::weekday(rt::date(month, 1, year));
  const int last = days_in(month, year);
  for (int d = 1; d <= 31; ++d) {
    ui::Control& b = w[fmt::format("?DIA{}", d)];
    b.set_hidden(d > last);
    // Cells count from the Sunday of the first row. If the month starts on a Wednesday (3), day 1
    // is in cell 3 at x 76, y 40, and day 5 is in cell 7, which starts the second row at x 10, y
    // 56. The last possible cell is 36, in the sixth row, which ends above the bottom buttons.
    const int cell = first + d - 1;
    b.at(10 + (cell % 7) * 22, 40 + (cell / 7) * 16, 20, 14);
  }
}

}  // namespace

rt::Date O_CALENDAR(rt::Date date) {
  const rt::Date start = date > 0 ? date : rt::today();
  int month = rt::month(start), year = rt::year(start);
  // Keeps the argument rather than start, so cancelling with no date returns no date instead of
  // today.
  rt::Date chosen = date;

  ui::Window w("O_CALENDAR", "Calendario");
  w.at({}, {}, 170, 160);
  w.add(ui::ControlKind::Button, "?AnoAnterior", "<<").at(10, 8, 16, 14);
  w.add(ui::ControlKind::Button, "?MesAnterior", "<").at(28, 8, 16, 14);
  w.add(ui::ControlKind::String, "?MES").at(50, 10, 70, 10);
  w.add(ui::ControlKind::Button, "?MesSiguiente", ">").at(124, 8, 16, 14);
  w.add(ui::ControlKind::Button, "?AnoSiguiente", ">>").at(142, 8, 16, 14);
  for (int i = 0; i < 7; ++i)
    w.add(ui::ControlKind::String, fmt::format("?SEMANA{}", i), kDays[i])
        .at(14 + i * 22, 28, 16, 10);
  for (int d = 1; d <= 31; ++d)
    w.add(ui::ControlKind::Button, fmt::format("?DIA{}", d), std::to_string(d));
  w.add(ui::ControlKind::Button, "?Hoy", "&Hoy").at(10, 140, 45, 14);
  w.add(ui::ControlKind::Button, "?Cancel", "Cancelar").at(113, 140, 45, 14);
  show_month(w, month, year);
  w.open();
  while (auto ev = w.accept()) {
    if (ev->kind != ui::EventKind::Accepted) continue;
    const std::string& c = ev->control;
    if (ev->on("?MesAnterior") || ev->on("?MesSiguiente") || ev->on("?AnoAnterior") ||
        ev->on("?AnoSiguiente")) {
      const int step = ev->on("?MesAnterior")    ? -1
                       : ev->on("?MesSiguiente") ? 1
                       : ev->on("?AnoAnterior")  ? -12
                                                 : 12;
      // The month may fall outside 1 to 12, such as 0 or 13, and rt::date carries it into the
      // neighbouring year. Day 1 is used because it exists in every month.
      const rt::Date first = rt::date(month + step, 1, year);
      // Without a valid date the calendar stays on the current month.
      if (first > 0) {
        month = rt::month(first);
        year = rt::year(first);
        show_month(w, month, year);
      }
    } else if (ev->on("?Hoy")) {
      chosen = rt::today();
      w.close();
    } else if (ev->on("?Cancel")) {
      w.close();
    } else if (c.rfind("?DIA", 0) == 0) {
      // The day number follows the four characters of the prefix.
      const int d = std::atoi(c.c_str() + 4);
      if (d >= 1 && d <= days_in(month, year)) {
        chosen = rt::date(month, d, year);
        w.close();
      }
    }
  }
  return chosen;
}
