#pragma once
// The stored procedures the suite's database provides. PROC_CONTAB_MCN posts the payroll's
// accounting lines (MCN) of one payroll period, accounting period and document as one voucher
// (MCP with its lines MCH) carrying the detail key, and records the closing in PCID. Its
// fourteen text arguments: company, payroll type, class, year, month, period, accounting year,
// month, user, voucher type, detail key, document reference, division flag ('1': only the
// lines of the division), division. A second call for the same detail key and accounting
// period makes that voucher again, from the lines there are now, under its key and number.
#include "platform/db/table.h"

namespace sib {

inline constexpr const char* kPostingProcedure = "PROC_CONTAB_MCN";

// On PostgreSQL creates (or replaces) the procedures in the database; on SQLite registers
// them in this process, on the session of each thread that calls them.
db::Status install_database_procedures();

}  // namespace sib
