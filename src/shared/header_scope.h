#pragma once
// Which settlement headers the user may reach: the company restriction and the user's
// self-service condition, as the settlement lists and the runs over headers apply them.
#include <string>
#include <string_view>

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

}  // namespace shared
