// The registry entries of the settlement reports window and its employee lists.
#include "documents/documents.h"
#include "platform/proc/registry.h"

namespace documents {

void register_settlement_reports() {
  proc::register_procedure("KLIQ600", [](const std::string&) { KLIQ600(); });
}

}  // namespace documents
