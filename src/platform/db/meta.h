#pragma once
// Internal: what the layer needs to know of a record to build its statements.
#include <string>
#include <vector>

#include "platform/db/record.h"

namespace db::detail {

struct Meta {
  std::string table;
  std::vector<Field*> fields;
  int autonum = -1;           // the field the database numbers (the first autonumber)
  std::vector<int> identity;  // the row identity (autonumber, else first unique key); may be empty
  std::vector<int> unique_fields;  // the fields of every unique key, each once

  std::vector<int> key_fields(const Key& k) const;
  std::string column_list() const;  // every column, in record order
  std::string column_list(const std::string& qualifier) const;
};

Meta make_meta(const Record& r);
// Dates, times and stamps may be NULL (no value); text and numbers never are.
bool nullable(const Field& f);

}  // namespace db::detail
