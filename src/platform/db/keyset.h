#pragma once
// Internal: conditions and orders for reading in key order a chunk or a page at a time,
// continuing from the last row read (keyset), so that no read gets slower with the size
// of the table. No value (NULL) sorts before every value, on both engines.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/record.h"
#include "platform/db/value.h"

namespace db::detail {

struct OrderColumn {
  std::string sql;  // column as written in the statement
  bool desc = false;
  bool nullable = false;
};

struct Bound {
  std::string literal;  // SQL literal of the value ("NULL" for none)
  bool null = false;
};

// The bound of a field's value now in its buffer, and of a value read for the field.
Bound bound_of(const Field& f);
Bound bound_of(const CellView& c, const Field& f);

// Rows after the position in the order (from it, with inclusive). backward: in the reverse
// order. at may be shorter than cols (a start on the leading columns only).
std::string keyset_condition(const std::vector<OrderColumn>& cols, const std::vector<Bound>& at,
                             bool backward, bool inclusive);
std::string order_by(const std::vector<OrderColumn>& cols, bool backward, Engine engine);

}  // namespace db::detail
