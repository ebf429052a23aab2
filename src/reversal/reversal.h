#pragma once
// The reversal's windows: the browse of posted settlements, from which one is reversed through
// the run window, and the browse of the settlements a reversal has returned to pending.
#include <string>

#include "platform/rt/date.h"

namespace shared {
class Run;
}

void Wnld_BrwLqeDEV();
void Wnld_SlcLqeDEV();
// The run window; in web mode the request: scope (12), reversal date as a day number (8) and
// the settlement's number (8).
void Wnld_WinLQEDev(const std::string& request);

namespace reversal {

// KLLD:DEVDEF on the run m: the settlement in the LQE buffer reversed on the date, when the
// scope (m.glo.TIPO_LIQ) is "Particular". Returns whether it was reversed; the run's result
// says why not.
bool run_reversal(shared::Run& m, rt::Date fecha);

void register_procedures();

}  // namespace reversal
