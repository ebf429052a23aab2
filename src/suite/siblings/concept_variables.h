#pragma once
// Concept variables (CVR) and concept groupings (CAD).
#include <string>
#include <string_view>
#include <vector>

// The concept's value of the variable (clipped), compared without regard to case; when
// the concept has none (no row, or a blank value), `none` ("No" as the callers pass it).
// The third text and the flag are not used.
std::string VARCPTGEN(std::string_view concept_code, std::string_view none, std::string_view,
                      std::string_view variable, int flag = 0);

// Load the concept variables of a kind ('1' periodic, '2' final settlements, '3'
// consolidated; the rows without a kind come with each; blank or any other kind: every
// row) and the concept groupings into the process's memory, for the computation. Each
// returns the number of rows loaded, -1 when the database refused the read.
int O_CARGARCVR(std::string_view kind = {});
int O_CARGARCAD();

namespace kllq {

struct ConceptVariable {
  std::string CONCEPTO;
  std::string VARIABLE;
  std::string VALOR;
};
struct ConceptGrouping {
  std::string AGRUPACION;
  std::string CONCEPTO;
  double Porcent = 0;
};

// Copies of what the last loads left (one copy for the process).
std::vector<ConceptVariable> loaded_concept_variables();
std::vector<ConceptGrouping> loaded_concept_groupings();
// Forgets both lists (KLLQ:KILL).
void forget_loaded_lists();

}  // namespace kllq
