// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "register/register.h"

namespace register_ {

void register_procedures() {
  proc::register_procedure("Wnld:frmLqe", [](const std::string&) { Wnld_frmLqe(); });
  proc::register_procedure("Wnld:FrmLQD", [](const std::string&) { Wnld_FrmLQD(); });
  proc::register_procedure("Wnld:BrwLqe", [](const std::string&) { Wnld_BrwLqe(); });
  proc::register_procedure("Wnld:WinBorraLQD", [](const std::string&) { Wnld_WinBorraLQD(); });
  proc::register_procedure("KLLD:WINgenNVNLQE", [](const std::string&) { KLLD_WINgenNVNLQE(); });
}

}  // namespace register_
