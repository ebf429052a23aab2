// The registry entries of the payment sheets.
#include "payments/cptliqdef_sheet.h"
#include "payments/payments.h"
#include "payments/registrations.h"
#include "platform/proc/registry.h"

namespace payments {

void register_payment_sheets() {
  proc::register_procedure("wnld:WinCptLqe", [](const std::string&) { wnld_WinCptLqe(); });
  proc::register_procedure("Klld:WinCptLqe", [](const std::string&) { Klld_WinCptLqe(); });
  documents::register_report(kCptLiqDef, cptliqdef_work);
  documents::register_report(kCptLiqRes, cptliqres_work);
}

}  // namespace payments
