#pragma once
// The own computation of manual re-settlements (LQE:INDRELIQ '2'), whose lines typed by hand
// are spread over the concepts of their grouping by percentage, and of "TAXI" settlements
// ('9'), whose lines come from the grouping of the header's agreement with a day formula and
// an interest rule.
#include <string>

#include "computation/concept_table.h"
#include "platform/run/run_context.h"

namespace computation {

struct OwnInput {
  const ConceptTable& tab_c;
  std::string cpto_parm;     // VSY:CPTO_PARM, whose variables set the computation
  std::string aplaza;        // the run's deferred flag, for the library's group
  std::string scope;         // the run's working scope, for the library's group
  std::string date_picture;  // Sys:FormatFecha
  double min_salary = 0;     // the minimum legal salary of the header's retirement year
};

// Computes the header in the LQE buffer: every line is built and checked first; only then,
// in one transaction, the computed lines are deleted, a "TAXI" header's monthly salary
// stored, the concepts the library computes handed to it and the new lines written. Every
// refusal is a log line and changes nothing. Returns whether the lines were written.
bool own_computation(run::Context& ctx, const OwnInput& in);

// Days from one date to another: calendar days when calendar is set, otherwise the 360-day
// count (years of 360, months of 30, the 31st and the last day of February the 30th); no
// day is added for either end.
double day_count(rt::Date from, rt::Date to, bool calendar);

}  // namespace computation
