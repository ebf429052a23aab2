#pragma once
// The read-only list both variants open over settlement headers: "Consulta de Liquidaciones
// Definitivas por Empleado", in employee order with the locator on the employee, the name
// read for each row shown, and "&Seleccionar" only with the select request (the chosen header
// stays in the thread's LQE buffer). Each list gives its name, window, columns and the part
// of its condition that is its own; the company restriction and the user's self-service
// condition are joined to it here, as every settlement list does.
#include <string>

#include "platform/framework/browse.h"
#include "platform/rt/date.h"

namespace variants {

struct HeaderRows : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  std::string nombre;  // LOC:NOMBRE: surname and name, cut to 35
  void SetQueueRecord() override;
};

struct HeaderPickKind {
  const char* procedure;  // registered name
  const char* window_id;
  void (*columns)(HeaderRows& list);
  // The list's own condition (SQL over LQE's columns, joined with " AND ").
  std::string (*condition)();
};

// The window's run: the global request in, the response out (completed only for a pick).
int run_header_pick(const HeaderPickKind& kind);

// A date of the range in a condition: written with the suite's picture GLO:FORMATFECHA (the
// settlement library's when it is blank); no date gives NULL, which no row meets.
std::string range_date(rt::Date d);

}  // namespace variants
