/*
 * Fills the rows, the library's list and the code index together, in load order, and finds a row
 * through the index.
 */
#include "computation/concept_table.h"

#include "platform/rt/text.h"

namespace computation {

void ConceptTable::add(const TabCEntry& e) {
  // The position is taken before the row is pushed; a repeated code keeps pointing at its first
  // row.
  by_code_.emplace(rt::clip(e.CONCEPTO), rows_.size());
  rows_.push_back(e);
  library_.push_back({rt::clip(e.CONCEPTO), e.TIPO, e.POL_DEF, e.PRIORIDAD});
}

void ConceptTable::clear() {
  rows_.clear();
  library_.clear();
  by_code_.clear();
}

const TabCEntry* ConceptTable::find(std::string_view concept_code) const {
  const auto it = by_code_.find(rt::clip(concept_code));
  return it == by_code_.end() ? nullptr : &rows_[it->second];
}

bool is_earning(std::string_view tipo) {
  return rt::trim(tipo) == "1";
}

}  // namespace computation
