// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "register/register.h"

namespace register_ {

// Makes the folder's procedures callable by name, tying each registered string to a small lambda
// that calls the matching function. The lambdas ignore their string parameter, because these
// procedures take their input from the thread's buffers and globals. A name can be run through the
// registry after this function has been called.
void register_procedures() {
  proc::register_procedure("Wnld:frmLqe", [](const std::string&) { Wnld_frmLqe(); });
  proc::register_procedure("Wnld:frmLqeEst", [](const std::string&) { Wnld_frmLqeEst(); });
  proc::register_procedure("Wnld:FrmLQD", [](const std::string&) { Wnld_FrmLQD(); });
  proc::register_procedure("Wnld:BrwLqe", [](const std::string&) { Wnld_BrwLqe(); });
  proc::register_procedure("Wnld:BrwLqeLqd", [](const std::string&) { Wnld_BrwLqeLqd(); });
  proc::register_procedure("Wnld:WinBorraLQD", [](const std::string&) { Wnld_WinBorraLQD(); });
  // The returned response is dropped here; a caller by name reads it from GlobalResponse.
  proc::register_procedure("KLLD:WINgenNVNLQE", [](const std::string&) { KLLD_WINgenNVNLQE(); });
  proc::register_procedure("KPS035A", [](const std::string&) { KPS035A(); });
  proc::register_procedure("pss022c", [](const std::string&) { pss022c(); });
  proc::register_procedure("PS035", [](const std::string&) { PS035(); });
  proc::register_procedure("PS035B", [](const std::string&) { PS035B(); });
  proc::register_procedure("PS035E", [](const std::string&) { PS035E(); });
}

}  // namespace register_
