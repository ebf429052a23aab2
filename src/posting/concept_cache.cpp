/*
 * Serves each concept's row through the shared CPT buffer and remembers misses too, so a code
 * without a row is looked up once and afterwards fails from memory.
 */
#include "posting/concept_cache.h"

#include "platform/rt/text.h"
#include "suite/siblings/concept_variables.h"

namespace posting {

bool ConceptCache::fetch(const std::string& concepto) {
  auto [at, added] = by_code_.try_emplace(concepto);
  Entry& e = at->second;
  if (added) {
    CPT.clear();
    CPT.CONCEPTO = concepto;
    e.found = CPT.get(CPT.CPTLLAVE);
    if (e.found) {
      e.row = CPT;
      e.ModuAXE = rt::cut(VARCPTGEN(concepto, "No", "No", "Daca:ModuAXE"), 5);
    }
  } else if (e.found) {
    CPT = e.row;
  }
  last_ = &e;
  return e.found;
}

}  // namespace posting
