#pragma once
// The run's concept table (GLO:TAB_C): the concepts that carry a final-settlement policy, in
// the order of CPT:PRIOR_DEF, looked up by code.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settlement/settlement.h"

namespace computation {

// A row: the concept row's columns that the computations read, and its FACES row's.
struct TabCEntry {
  std::string TIPO;         // 1: '1' earning
  int32_t PRIORIDAD = 0;    // orders the computed lines
  std::string CONCEPTO;     // 4, TBC:CONCEPTO
  std::string DESCRIPCION;  // 30
  std::string MOD_PREST;    // 1
  std::string POL_DEF;      // 5
  int32_t CNS_FACES = 0;
  std::string FACES_CODIGO;  // 20
  double FACES_VALOR = 0;
};

class ConceptTable {
 public:
  void add(const TabCEntry& e);
  void clear();
  bool empty() const { return rows_.empty(); }
  int size() const { return static_cast<int>(rows_.size()); }
  // Null when the concept is not in the table (codes compared clipped).
  const TabCEntry* find(std::string_view concept_code) const;
  // As the computation library reads it.
  const std::vector<kldfn::Concept>& for_library() const { return library_; }

 private:
  std::vector<TabCEntry> rows_;
  std::vector<kldfn::Concept> library_;
  std::map<std::string, size_t, std::less<>> by_code_;
};

// Whether the concept type counts as an earning ('1').
bool is_earning(std::string_view tipo);

}  // namespace computation
