#pragma once
// Collective programming and header import: what other subsystems and the host call.
#include <string>

// KllD:WinImpLQE: settlement headers imported from a fixed-position file. The menu tree
// passes an empty request and the window KLLD078 asks for the date and the file; the web
// process passes the 9-character request (the import date as a day number, the separator)
// and the file is the one the host names for the run (frame::web_import_file()), a plain name
// inside the import folder.
void KllD_WinImpLQE(const std::string& request);

namespace collective {

// Registers the import's procedures by name.
void register_import_procedures();

}  // namespace collective
