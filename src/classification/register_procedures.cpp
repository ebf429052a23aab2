// The registry entries of this folder's procedures.
#include "classification/classification.h"
#include "platform/proc/registry.h"

namespace classification {

// Binds procedure names to their functions, so that the windows and processes of this folder can
// be started by name. The lambdas ignore their text argument and drop any result, and what they
// call takes its input from shared data, such as GLO.QTRC for klld:FrmQTRC.
void register_procedures() {
  proc::register_procedure("klld:FrmQTRC", [](const std::string&) { klld_FrmQTRC(); });
  proc::register_procedure("KLLD:WinCla", [](const std::string&) { KLLD_WinCla(); });
  proc::register_procedure("KLLD:FrmQCL", [](const std::string&) { KLLD_FrmQCL(); });
  proc::register_procedure("KLLD:WinClaLQE", [](const std::string&) { KLLD_WinClaLQE(); });
  proc::register_procedure("Klld:FrmQCLLQE", [](const std::string&) { Klld_FrmQCLLQE(); });
  proc::register_procedure("KLLD:CLASIFICADO", [](const std::string&) { KLLD_CLASIFICADO(); });
  proc::register_procedure("KLLD:DISRMPTO", [](const std::string&) { KLLD_DISRMPTO(); });
  proc::register_procedure("Wnld:BrwCptos", [](const std::string&) { Wnld_BrwCptos(); });
}

}  // namespace classification
