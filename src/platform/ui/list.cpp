#include "platform/ui/list.h"

#include <cstdlib>

namespace ui {

std::vector<bool> tree_visible(const std::vector<Row>& rows) {
  std::vector<bool> out(rows.size(), true);
  // Levels of the open ancestors of the current row; a collapsed ancestor hides everything
  // deeper than itself until a row at its level or above comes.
  int hidden_below = 0;  // 0: nothing hidden; n: rows deeper than n are hidden
  for (size_t i = 0; i < rows.size(); ++i) {
    int level = std::abs(rows[i].level);
    if (level == 0) level = 1;
    if (hidden_below != 0 && level > hidden_below) {
      out[i] = false;
      continue;
    }
    hidden_below = rows[i].level < 0 ? level : 0;
  }
  return out;
}

int mark_column(const ListFormat& format) {
  for (size_t i = 0; i < format.columns.size(); ++i)
    if (format.columns[i].mark) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace ui
