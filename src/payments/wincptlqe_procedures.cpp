// The registry entries of the payment sheets and the concept totals.
#include "payments/cptliqdef_sheet.h"
#include "payments/payments.h"
#include "payments/registrations.h"
#include "platform/proc/registry.h"

namespace payments {

// The windows are registered under the names they are opened by: the general reports window
// launches "Klld:WinCptLqe", so a change to that string must be made in both places.
void register_payment_sheets() {
  proc::register_procedure("wnld:WinCptLqe", [](const std::string&) { wnld_WinCptLqe(); });
  proc::register_procedure("Klld:WinCptLqe", [](const std::string&) { Klld_WinCptLqe(); });
  documents::register_report(kCptLiqDef, cptliqdef_work);
  documents::register_report(kCptLiqRes, cptliqres_work);
}

// The text argument is dropped, as the window takes its input from GLO.
void register_concept_totals() {
  proc::register_procedure("Klld:WinTotCptLqe", [](const std::string&) { Klld_WinTotCptLqe(); });
  documents::register_report(kTotCptLiqDef, totcpt_work);
}

}  // namespace payments
