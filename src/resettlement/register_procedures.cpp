// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "resettlement/resettlement.h"

namespace resettlement {

void register_procedures() {
  proc::register_procedure("Klld:WinAutRlq", [](const std::string&) { Klld_WinAutRlq(); });
}

}  // namespace resettlement
