#pragma once
// Collective programming: what other folders and the host may call.
#include "collective/programming_list.h"

// ---------------------------------------------------------------- the programming list

// Klld:WinSlcEmp and Klld:WinSlcEmpCNV as the host calls them by name: the processing window
// over a copy of the process's mirror of the last programming list (programming_list.h),
// which they write back after each run.
void Klld_WinSlcEmp();
void Klld_WinSlcEmpCNV();

namespace collective {

// The processing window over a programming window's own list (Klld:WinSlcEmp); the list
// stays as the window leaves it, and the mirror is written after each run.
void process_programming(ProgrammingList& list);
// The row form over the list's buffer, fetched from the row it changes; the response.
int change_programming(ProgrammingList& list);

void register_programming_procedures();

}  // namespace collective
