#pragma once
// The module as the host runs it: the signed-in user, start-up and shut-down around the
// desktop menu tree or one web request.
#include <iosfwd>
#include <string>

namespace app {

// Binds the module's session to the operating-system login: the login must be a user of
// the suite (table ZUSU, active). Sets the user, group, company and application globals.
// False with one line on err when it is not.
bool sign_in(const std::string& login, std::ostream& err);

// The operating-system login running the program ("" when it cannot be told).
std::string os_login();

// Registers the module's procedures, as the host finds them by name.
void register_procedures();

// klld with no arguments: the menu tree on the desktop.
int run_module_desktop(int& argc, char** argv, std::ostream& err);

// klld web PROCEDURE 'REQUEST': the exported procedure without windows, messages in the run
// log file (KLLD_RUNLOG, or RRU.TXT in the output folder).
int run_module_web(const std::string& procedure, const std::string& request, std::ostream& out,
                   std::ostream& err);

}  // namespace app
