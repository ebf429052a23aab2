#pragma once
// The select lists of the sibling modules: one generic list over a table of the calling
// thread, paged, registered under each list's procedure name.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/table.h"

namespace sib {

inline constexpr size_t kSelectPageSize = 15;

struct ListColumn {
  const char* field;
  const char* heading;
};

struct SelectList {
  std::string name;                         // the procedure's registered name ("CO2:SLCEMP")
  std::string caption;                      // the window's caption
  std::function<db::TableAccess&()> table;  // the calling thread's table object
  std::vector<ListColumn> columns;
  // The rows' condition, built when the list opens (values through FNSQLFMT); blank: all.
  std::function<std::string()> filter;
};

// Runs the list on the calling thread. It takes the global request (4 select, 6 view; any
// other shows the rows only) and clears it, opens on the row at or after the key values
// primed in the table's buffer (the first row when none is primed), and pages through the
// rows with the list's scrolling. A picked row (select request only: "&Seleccionar", Enter
// or a double click) is left in the table's buffer with the global response 1; otherwise the
// buffer is as the caller left it and the response is 2. Returns the response.
int run_select_list(const SelectList& list);

// Every list the stand-ins offer, and one by name (null when none has it).
const std::vector<SelectList>& select_lists();
const SelectList* find_select_list(std::string_view name);

}  // namespace sib
