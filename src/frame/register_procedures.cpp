// The registry entries of this folder's procedures (and of the sibling stand-ins they start).
#include "frame/frame.h"
#include "platform/proc/registry.h"
#include "suite/siblings/sibling_windows.h"

namespace frame {

void register_procedures() {
  sib::register_all();
  proc::register_procedure("Klldm:TreeApp", [](const std::string&) { Klldm_TreeApp(); });
  proc::register_procedure("Wnld:frmVLD", [](const std::string&) { Wnld_frmVLD(); });
}

}  // namespace frame
