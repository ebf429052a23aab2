#pragma once
// The rows of a table as comparable text, to tell whether a process left a table as it found
// it: every column of every row ("FIELD=value" joined by tabs), in the order of the row
// identity.
#include <string>
#include <string_view>
#include <vector>

namespace dbtest {

// The rows of the catalogued table that the condition selects (all when blank).
std::vector<std::string> table_rows(std::string_view table, std::string_view where = {});

}  // namespace dbtest
