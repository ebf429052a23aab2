// The registry entries of the import's procedures.
#include "collective/collective.h"
#include "platform/proc/registry.h"

namespace collective {

void register_import_procedures() {
  proc::register_procedure(
      "KllD:WinImpLQE", [](const std::string& request) { KllD_WinImpLQE(request); }, {},
      proc::Reach::Web);
}

}  // namespace collective
