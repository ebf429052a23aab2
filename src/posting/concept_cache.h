#pragma once
// The concepts of a run's lines, each read once per run: its row and its concept variable
// Daca:ModuAXE. Concepts do not change while a run posts, and a run posts many lines of the
// same few concepts.
#include <map>
#include <string>

#include "suite/tables.h"

namespace posting {

class ConceptCache {
 public:
  // The concept's row into the CPT buffer; false when there is none.
  bool fetch(const std::string& concepto);
  // Daca:ModuAXE (5 characters) of the concept fetched last.
  const std::string& ModuAXE() const { return last_->ModuAXE; }

 private:
  struct Entry {
    bool found = false;
    CPTRecord row;
    std::string ModuAXE;
  };
  std::map<std::string, Entry> by_code_;
  const Entry* last_ = nullptr;
};

}  // namespace posting
