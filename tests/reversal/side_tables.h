#pragma once
// Every catalogued table's rows as text, to compare the database after a posting and its
// reversal with the database before the posting, row for row.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reversaltest {

// Table name -> its rows (dbtest::table_rows), sorted.
using Snapshot = std::map<std::string, std::vector<std::string>>;

// All catalogued tables except `skip` (which must name the file-backed ones).
Snapshot snapshot(const std::set<std::string>& skip);

// The tables whose rows differ, each with the rows only before and only after ("-" / "+").
std::string differences(const Snapshot& before, const Snapshot& after);

}  // namespace reversaltest
