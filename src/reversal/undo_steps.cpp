// The reversal run's helpers.
#include "reversal/undo_steps.h"

#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"

namespace reversal {

bool Settings::integrated() const {
  // Case counts here: "s" does not match.
  return NativaMCH == 1 && rt::trim(DevIntegrada) == "S";
}

bool Settings::reverse_accumulations() const {
  // Upper-casing after the trim lets " s " count as "S".
  return rt::upper(rt::trim(ReversarAcu)) == "S";
}

void Run::stop_step() {
  line(" FINALIZA PROCESO PROCEDURE RETURN ");
  // finish leaves this flag alone, so it is still set on return.
  stop = true;
  finish();
}

void Run::finish() {
  GLO.TREG = 0;
  det().flush();
}

std::string Run::employee() {
  return rt::trim(LQE.EMPLEADO.text());
}

}  // namespace reversal
