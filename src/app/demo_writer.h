#pragma once
// Writes demo rows once: a row whose key is already taken is left as it is and counted as
// present, so that a second run of the demo load adds nothing.
#include <fmt/format.h>

#include "app/demo_data.h"
#include "platform/db/table.h"

namespace app {

class DemoWriter {
 public:
  // Adds the row in the buffer unless a row with its key is there already; true when added.
  template <class T>
  bool row(T& table, const db::Key& key) {
    if (table.get(key)) {
      ++counts.present;
      return false;
    }
    add(table);
    return true;
  }
  // Adds the row in the buffer; throws DemoError when it cannot be written.
  template <class T>
  void add(T& table) {
    if (!table.add())
      throw DemoError(
          fmt::format("{}: {} {}", table.buffer().table(), table.error(), table.driver_error()));
    ++counts.added;
  }
  DemoCounts counts;
};

}  // namespace app
