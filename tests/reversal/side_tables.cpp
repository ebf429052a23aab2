/*
 * Reads the catalogued tables into sorted lists of row texts and compares two such readings as
 * multisets, so that the order in which rows come back never counts as a change.
 */
#include "side_tables.h"

#include <algorithm>

#include "platform/db/catalogue.h"
#include "support/table_rows.h"

namespace reversaltest {

Snapshot snapshot(const std::set<std::string>& skip) {
  Snapshot out;
  for (const db::TableInfo& info : db::catalogue()) {
    if (skip.count(info.name)) continue;
    std::vector<std::string>& rows = out[info.name] = dbtest::table_rows(info.name);
    // Both the equality test and set_difference in differences() rely on this order.
    std::sort(rows.begin(), rows.end());
  }
  return out;
}

std::string differences(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& [table, rows] : before) {
    const auto it = after.find(table);
    // Stands in for a table absent from the later snapshot, so its rows all show as gone.
    const std::vector<std::string> none;
    const std::vector<std::string>& now = it == after.end() ? none : it->second;
    if (rows == now) continue;
    std::vector<std::string> gone, came;
    // Duplicates count: rows a, a, b against a, b leave one "- a".
    std::set_difference(rows.begin(), rows.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), rows.begin(), rows.end(), std::back_inserter(came));
    out += table + ":\n";
    for (const auto& g : gone) out += "  - " + g + "\n";
    for (const auto& c : came) out += "  + " + c + "\n";
  }
  return out;
}

}  // namespace reversaltest
