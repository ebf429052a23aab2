#pragma once
// The settlement states the general reports offer, and the checks of their date range.
#include <string>
#include <string_view>

#include "platform/rt/date.h"

namespace payments {

struct ReportState {
  const char* text;  // as the state list shows and stores it (GLO:ESTADOLQE)
  const char* code;  // GLO:CODESTADO; 'T' takes the four states
};
inline constexpr ReportState kReportStates[] = {{"Normal", ""},
                                                {"Autorizadas Nomina", "1"},
                                                {"Autorizadas", "2"},
                                                {"Aplazadas", "X"},
                                                {"Todas", "T"}};

// The code of a state text (compared clipped, without regard to case); blank for any other.
std::string state_code(std::string_view text);

// "Fechas Invertidas" for an end before the start, "debe indicar Campos de La ventana" when
// either date is missing; null for a range the reports take.
const char* range_problem(rt::Date from, rt::Date to);

}  // namespace payments
