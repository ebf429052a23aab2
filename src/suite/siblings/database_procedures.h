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

// The version of the procedures' text, kept beside them in the database (PostgreSQL: the
// procedure's comment). Raise it with each change to their definition.
inline constexpr int kDatabaseProceduresVersion = 1;

// The schema set-up: on PostgreSQL creates (or replaces) the procedures in the database with
// their version; on SQLite registers them in this process, on the session of each thread
// that calls them.
db::Status install_database_procedures();

// A start of the program: on PostgreSQL only checks that the database holds the procedures
// of this version (replacing them while another process starts or runs them would fail one
// of the two); a missing or other version is refused, naming "klld db init". On SQLite
// registers them, as install_database_procedures does.
db::Status check_database_procedures();

}  // namespace sib
