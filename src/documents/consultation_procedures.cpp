// The registry entries of the settlement consultations.
#include "documents/documents.h"
#include "platform/proc/registry.h"

namespace documents {

void register_consultations() {
  proc::register_procedure("LIQ020", [](const std::string&) { LIQ020(); });
  proc::register_procedure("LIQ021", [](const std::string&) { LIQ021(); });
}

}  // namespace documents
