// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "variants/variants.h"

namespace variants {

void register_procedures() {
  proc::register_procedure("wnld:WinLqeFecha", [](const std::string&) { wnld_WinLqeFecha(); });
  proc::register_procedure("Wnld:SlsLQEfechas", [](const std::string&) { Wnld_SlsLQEfechas(); });
  proc::register_procedure("wnld:SlcLQE", [](const std::string&) { wnld_SlcLQE(); });
}

}  // namespace variants
