// What the reinstatement's procedures share: which processes' records are the closing, and
// the agreement row's key.
#include "reversal/reinstatement.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "settlement/closing_steps.h"
#include "shared/lqe.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace reversal {

// These helpers tell the undo which processes' records count and which mode applies. The process
// lists are built once, on first use, and returned by reference; the other answers are worked out
// on each call from the current LQE and the globals.
const std::vector<std::string>& closing_processes() {
  static const std::vector<std::string> p{computation::kPosting.process,
                                          computation::kAuthorisation.process};
  return p;
}

const std::vector<std::string>& posting_processes() {
  static const std::vector<std::string> p{posting::kProcess};
  return p;
}

bool resettlement() {
  const std::string reliq = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  return reliq == "1" || reliq == "2";
}

bool agreement_mode() {
  return rt::to_number(suite::glo().IND_CONVENIO.get()) == 1;
}

std::string agreement_row_key() {
  // In agreement mode, CNSEMPZ 0 goes on to build a key, while 1 returns an empty one.
  if (!agreement_mode() || LQE.CNSEMPZ >= 1) return {};
  EMPVRecord row;
  row.EMPLEADO = rt::trim(LQE.EMPLEADO.text());
  row.CONVENIO = LQE.CONVENIO.text();
  return shared::row_key(row);
}

}  // namespace reversal
