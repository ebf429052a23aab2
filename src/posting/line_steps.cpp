/*
 * Binds the per-line steps of the posting to the free procedures in lines, which work on the
 * thread's buffers such as LQD and CPT. The object holds only what must outlast a line: the
 * concept variables and the accounting cache, both emptied by start, and a mark that
 * begin_settlement resets. So start must come before the first settlement and begin_settlement
 * before each one. A false from a procedure is handed on as it is.
 */
#include "posting/line_steps.h"

#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "shared/lqd.h"
#include "shared/row_journal.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting {

namespace lines {
namespace {

bool kept(Run& r, bool ok, const shared::RowJournal& j) {
  if (!ok) r.line(" ERROR LQEMOV " + j.error());
  return ok;
}

}  // namespace

// The journal object lives for one call, so the error text logged by kept belongs to this row.
bool journal_added(Run& r, const db::Record& row) {
  shared::RowJournal j(kProcess);
  return kept(r, j.added(row), j);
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
  // The value is cut to its width before the test, and the test ignores case and outer blanks: "no
  // " reads as blank, while "NOTA" is kept.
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

// Constructor and destructor are defined here because the header only declares RunCache, and
// unique_ptr needs the complete type to delete it.
PostingLineSteps::PostingLineSteps() : cache_(std::make_unique<lines::RunCache>()) {}
PostingLineSteps::~PostingLineSteps() = default;

bool PostingLineSteps::start(Run&) {
  concepts_.clear();
  cache_->clear();
  return true;
}

void PostingLineSteps::begin_settlement(Run&) {
  cancelled_ = false;
}

const lines::ConceptSettings& PostingLineSteps::concept_settings() {
  const std::string code = LQD.CONCEPTO.text();
  auto it = concepts_.find(code);
  // Blank settings are stored too, so a concept without variables is not asked for again. Later
  // insertions in the map leave the returned reference valid.
  if (it == concepts_.end()) it = concepts_.emplace(code, lines::read_concept_settings(code)).first;
  return it->second;
}

bool PostingLineSteps::transfer_novelties(Run& r) {
  return lines::nvnv(r, concept_settings());
}

bool PostingLineSteps::loan_or_savings(Run& r) {
  // The two flags are independent: a concept with both at "S" runs the loan and then the savings,
  // and a failed loan skips the savings.
  if (CPT.MOD_PREST.text() == "S" && !lines::prestamo(r)) return false;
  return CPT.MOD_AHORRO.text() != "S" || lines::ahorro(r);
}

bool PostingLineSteps::allowance(Run& r) {
  return lines::auxilio(r);
}

bool PostingLineSteps::historics(Run& r) {
  if (!lines::historicos(r)) return false;
  // The cancellation marks every open row of the employee: after the settlement's first line
  // nothing is open any more, so it runs once per settlement.
  if (rt::trim(r.settings.CANC_MSP_AXE) != "S" || cancelled_) return true;
  cancelled_ = true;
  return lines::cancela_msp_axe(r);
}

bool PostingLineSteps::line_accounting(Run& r) {
  return lines::contabiliza_lqd(r, concept_settings(), *cache_);
}

bool PostingLineSteps::severance(Run& r) {
  return lines::actualiza_ces(r);
}

std::unique_ptr<LineSteps> make_line_steps() {
  return std::make_unique<PostingLineSteps>();
}

}  // namespace posting
