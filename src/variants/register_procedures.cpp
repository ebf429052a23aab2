// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "variants/variants.h"

namespace variants {

// Enters eight procedures in the registry under their external names. Each lambda ignores the
// string it is handed, and those for wnld_SlcLQE and Wnld_SlsLQEfechas also drop the int returned,
// so inputs must already stand in the globals and the thread's buffers.
void register_procedures() {
  proc::register_procedure("wnld:WinLqeFecha", [](const std::string&) { wnld_WinLqeFecha(); });
  proc::register_procedure("Wnld:SlsLQEfechas", [](const std::string&) { Wnld_SlsLQEfechas(); });
  proc::register_procedure("wnld:SlcLQE", [](const std::string&) { wnld_SlcLQE(); });
  proc::register_procedure("Wnld:FrmLQDCNV", [](const std::string&) { Wnld_FrmLQDCNV(); });
  proc::register_procedure("Wnld:BrwLqeCNV", [](const std::string&) { Wnld_BrwLqeCNV(); });
  proc::register_procedure("Wnld:FrmLQECNV", [](const std::string&) { Wnld_FrmLQECNV(); });
  proc::register_procedure("Wnld:BrwLqePagApl", [](const std::string&) { Wnld_BrwLqePagApl(); });
  proc::register_procedure("Wnld:AutAplazado", [](const std::string&) { Wnld_AutAplazado(); });
}

}  // namespace variants
