// The registry entries of the settlement reports window and its employee lists.
#include "documents/documents.h"
#include "documents/liq630r_liq640.h"
#include "platform/proc/registry.h"

namespace documents {

void register_settlement_reports() {
  proc::register_procedure("KLIQ600", [](const std::string&) { KLIQ600(); });
  register_report(kLiq630r, liq630r_work);
  register_report(kLiq640, liq640_work);
}

}  // namespace documents
