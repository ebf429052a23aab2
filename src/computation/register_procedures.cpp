// The registry entries of this folder's procedures.
#include "computation/authorisation.h"
#include "computation/computation.h"
#include "computation/format_printing.h"
#include "platform/proc/registry.h"
#include "settlement/settlement.h"

namespace computation {

// PS031d ignores the request text and keeps the default reach; OLQDEF and KLQD015 receive the text
// and are registered for the web. The entries of the format printing are kept in ps034.cpp.
void register_procedures() {
  proc::register_procedure("PS031d", [](const std::string&) { PS031d(); });
  proc::register_procedure(
      "OLQDEF", [](const std::string& request) { OLQDEF_request(request); }, {}, proc::Reach::Web);
  proc::register_procedure(
      "KLQD015", [](const std::string& request) { KLQD015(request); }, "sB", proc::Reach::Web);
  kldfn::register_components();
  register_format_printing();
}

}  // namespace computation
