#pragma once
// Which settlement headers the user may reach: the company restriction and the user's
// self-service condition, as the settlement lists and the runs over headers apply them; and
// how a run holds the headers it walks: by their numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"

namespace shared {

// EmpXCia not zero: the settlement lists keep to the employees of the user's company.
bool company_restricted();
// " EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  CDGCIA = 'C')" with `column` in place
// of EMPLEADO; the caller joins it with " AND ".
std::string company_condition(std::string_view column);
// The user's self-service condition for a table (O_VERSELFSV's answer for the table code);
// blank when the user has none. GLO:FILTRO_SELF keeps what it held before: the condition is
// this caller's, not the next window's.
std::string self_service_condition(std::string_view table);
// Both, each as " AND " and its text, for a statement over LQE that already has its WHERE:
// the headers the settlement lists show the user. Blank when neither applies.
std::string header_restrictions();

// The numbers of the headers a statement whose first column is LQE.CNS returns, in its
// order: a run over many headers keeps these, not the headers, and reads each in its turn
// (read_header). The status is the engine's answer (code kOk when it took the statement).
db::Status header_numbers(std::string_view text, std::vector<int32_t>& out);
// The header numbered cns into LQE's buffer, by its key; false when it is gone.
bool read_header(int32_t cns);

}  // namespace shared
