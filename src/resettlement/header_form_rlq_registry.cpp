// The registry entries of the re-settlement header forms.
#include "platform/proc/registry.h"
#include "resettlement/resettlement.h"

namespace resettlement {

void register_header_forms() {
  proc::register_procedure("Wnld:frmLqeRlq", [](const std::string&) { Wnld_frmLqeRlq(); });
  proc::register_procedure("Klld:frmLqeRlqManual",
                           [](const std::string&) { Klld_frmLqeRlqManual(); });
}

}  // namespace resettlement
