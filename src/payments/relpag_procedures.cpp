// The registry entries of the general reports window and the payment relations.
#include "payments/payments.h"
#include "payments/registrations.h"
#include "platform/proc/registry.h"

namespace payments {

void register_relations() {
  proc::register_procedure("Klld:WinRptLQE", [](const std::string&) { Klld_WinRptLQE(); });
  proc::register_procedure("Klld:RelPago", [](const std::string&) { Klld_RelPago(); });
  register_relation_reports();
}

}  // namespace payments
