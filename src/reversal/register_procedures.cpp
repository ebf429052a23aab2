// The registry entries of this folder's procedures.
#include "platform/proc/registry.h"
#include "reversal/reversal.h"

namespace reversal {

// Binds three names to their window functions: the first two discard the request string, while
// Wnld:WinLQEDev passes it on and is registered with Reach::Web.
void register_procedures() {
  proc::register_procedure("Wnld:BrwLqeDEV", [](const std::string&) { Wnld_BrwLqeDEV(); });
  proc::register_procedure("Wnld:SlcLqeDEV", [](const std::string&) { Wnld_SlcLqeDEV(); });
  proc::register_procedure(
      "Wnld:WinLQEDev", [](const std::string& request) { Wnld_WinLQEDev(request); }, {},
      proc::Reach::Web);
}

}  // namespace reversal
