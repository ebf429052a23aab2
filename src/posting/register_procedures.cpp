// The registry entries of this folder's procedures. A caller by name that needs the run's
// result takes it from run::call (platform/run/call.h).
#include "platform/proc/registry.h"
#include "posting/posting.h"

namespace posting {

void register_procedures() {
  proc::register_procedure(
      "KLLD:CONTABILIZALQE", [](const std::string&) { KLLD_CONTABILIZALQE(); }, {},
      proc::Reach::Web);
}

}  // namespace posting
