#pragma once
// The structure index of an accounting definition: which organisational item of the
// employee and of the settlement line it names, and the accounting line's column it fills.
#include <string>
#include <string_view>

#include "platform/db/record.h"

namespace posting::lines {

struct StructureIndex {
  const char* name;      // as the definitions name it (compared without regard to case)
  const char* employee;  // EMP's field
  bool from_header;      // the line's code comes from LQE, not LQD
  const char* line;      // LQD's (or LQE's) field
  const char* column;    // MCN's field

  std::string employee_code() const;
  std::string line_code() const;
  db::Field& mcn_column() const;
};

// Null for a name that is no structure index.
const StructureIndex* find_structure_index(std::string_view name);

}  // namespace posting::lines
