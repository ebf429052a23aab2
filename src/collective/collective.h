#pragma once
// Collective programming and header import: what other subsystems and the host call.
#include <string>

#include "collective/programming_list.h"

// ---------------------------------------------------------------- the programming list

// Klld:WinSlcEmp and Klld:WinSlcEmpCNV as the host calls them by name: the processing window
// over a copy of the process's mirror of the last programming list (programming_list.h),
// which they write back after each run.
void Klld_WinSlcEmp();
void Klld_WinSlcEmpCNV();

// Klld:ColectivasLQE, the collective programming from the menu tree, and its agreement variant
// Klld:ColectivasLQECNV, which the host calls by name: the programming, the ranked criteria,
// the selection into the window's own list and the processing window over it.
void Klld_ColectivasLQE();
void Klld_ColectivasLQECNV();

// KllD:WinImpLQE: settlement headers imported from a fixed-position file. The menu tree
// passes an empty request and the window KLLD078 asks for the date and the file; the web
// process passes the 9-character request (the import date as a day number, the separator)
// and the file is the one the host names for the run (frame::web_import_file()), a plain name
// inside the import folder.
void KllD_WinImpLQE(const std::string& request);

namespace collective {

// The processing window over a programming window's own list (Klld:WinSlcEmp); the list
// stays as the window leaves it, and the mirror is written after each run.
void process_programming(ProgrammingList& list);
// The same for the agreement variant (Klld:WinSlcEmpCNV), whose headers store the row's
// agreement.
void process_agreement_programming(ProgrammingList& list);
// The row form over the list's buffer, fetched from the row it changes; the response.
int change_programming(ProgrammingList& list);

// Registers the programming windows and the processing windows by name.
void register_programming_procedures();
void register_colectivas_procedures();

// Registers the import's procedures by name.
void register_import_procedures();

}  // namespace collective
