#pragma once
// Every catalogued table's rows as text, to compare the database after a posting and its
// reversal with the database before the posting, row for row.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reversaltest {

// Table name -> its rows, each "FIELD=value" of every field but those left out, sorted.
using Snapshot = std::map<std::string, std::vector<std::string>>;

// All catalogued tables except `skip`; the fields of `ignore` ("TABLE.FIELD") left out of
// each row (row numbers the database hands out again, stamps of the moment).
Snapshot snapshot(const std::set<std::string>& skip, const std::set<std::string>& ignore = {});

// The tables whose rows differ, each with the rows only before and only after ("-" / "+").
std::string differences(const Snapshot& before, const Snapshot& after);

}  // namespace reversaltest
