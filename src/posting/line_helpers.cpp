// What the per-line procedures share: the journal of the rows they write, the concept
// variables of a line's concept and the line of a failed write.
#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "shared/row_journal.h"
#include "suite/siblings/kllq.h"

namespace posting {

namespace lines {
namespace {

bool kept(Run& r, bool ok, const shared::RowJournal& j) {
  if (!ok) r.line(" ERROR LQEMOV " + j.error());
  return ok;
}

}  // namespace

bool journal_added(Run& r, const db::Record& row, std::string_view kept_too) {
  shared::RowJournal j(kProcess);
  return kept(r, j.added(row, kept_too), j);
}

bool journal_changed(Run& r, const db::Record& row, std::string_view before) {
  shared::RowJournal j(kProcess);
  return kept(r, j.changed(row, before), j);
}

bool journal_deleted(Run& r, const db::Record& row) {
  shared::RowJournal j(kProcess);
  return kept(r, j.deleted(row), j);
}

std::string before_image(const db::Record& row) {
  return shared::row_image(row);
}

namespace {

// VARCPTGEN answers "No" for a concept without the variable: that is no value.
std::string concept_variable(std::string_view concept_code, std::string_view variable,
                             size_t width) {
  const std::string v = rt::cut(VARCPTGEN(concept_code, "No", "No", variable, 1), width);
  return rt::upper(rt::trim(v)) == "NO" ? std::string() : rt::trim(v);
}

}  // namespace

ConceptSettings read_concept_settings(std::string_view concept_code) {
  return {concept_variable(concept_code, "Ldf:Especie", 4),
          concept_variable(concept_code, "Kllg:CPTORET", 20),
          concept_variable(concept_code, "Daca:PasarNVNV", 4)};
}

bool write_failed(Run& r, const db::TableAccess& t, std::string_view table) {
  r.line(" ERROR " + t.error() + " " + t.driver_error() + " " + std::string(table));
  return false;
}

}  // namespace lines

}  // namespace posting
