#pragma once
// The statements of the payment sheets and the concept totals over the report scope: the
// lines of the settlements that are no re-settlement, in the date range and the state, within
// the classification and the user's self-service condition.
#include <string>
#include <string_view>

#include "documents/documents.h"

namespace payments {

// 'T': no state clause; the rows keep the settlements in a listed state.
bool all_states(std::string_view state);
// The states a report lists under 'T': blank, '1', '2' and 'X'.
bool listed_state(std::string_view header_state);

// The payment sheets: the lines (LQD.*), the concept range when the scope's switch is '1', by
// [classification,] employee, date and concept.
std::string sheet_statement(const documents::ReportScope& s);
// The concept totals: the lines and their headers, the concept range always, by
// [classification,] concept, employee and date.
std::string totals_statement(const documents::ReportScope& s);

}  // namespace payments
