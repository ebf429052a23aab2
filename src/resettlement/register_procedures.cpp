// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "resettlement/resettlement.h"

namespace resettlement {

// Ties each procedure name to its C++ entry point. The names are matched as text, so they must
// keep their mixed Klld and Wnld prefixes and their letter case.
void register_procedures() {
  // The lambda ignores its string argument and also drops the int that Klld_WinAutRlq returns.
  proc::register_procedure("Klld:WinAutRlq", [](const std::string&) { Klld_WinAutRlq(); });
  proc::register_procedure("Wnld:FrmLQDRlq", [](const std::string&) { Wnld_FrmLQDRlq(); });
  proc::register_procedure("Wnld:FrmLQDRlqManual",
                           [](const std::string&) { Wnld_FrmLQDRlqManual(); });
  proc::register_procedure("Wnld:frmLqeRlq", [](const std::string&) { Wnld_frmLqeRlq(); });
  proc::register_procedure("Klld:frmLqeRlqManual",
                           [](const std::string&) { Klld_frmLqeRlqManual(); });
  proc::register_procedure("Klld:BrwLqeRlq", [](const std::string&) { Klld_BrwLqeRlq(); });
  proc::register_procedure("Klld:BrwLqeRlqManual",
                           [](const std::string&) { Klld_BrwLqeRlqManual(); });
}

}  // namespace resettlement
