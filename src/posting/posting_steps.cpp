/*
 * Routes the run's steps to the procedures that do the work and keeps what those procedures reuse
 * between lines and settlements. start must come first, since it empties the concept settings and
 * the line, account and financial caches, so that nothing read by an earlier run is used.
 * begin_settlement then resets only the cancellation flag, and the caches live on across
 * settlements. The per-line steps read the LQD and CPT buffers, so the line must be loaded before
 * they are called. A false from a procedure is passed straight back to the run.
 */
#include "posting/posting_steps.h"

#include "posting/voucher_preparation.h"
#include "shared/lqd.h"
#include "suite/tables.h"

namespace posting {

bool PostingSteps::start(Run& r) {
  concepts_.clear();
  lines_.clear();
  accounts_ = {};
  financial_ = {};
  return ClosingBinding::start(r);
}

void PostingSteps::begin_settlement(Run& r) {
  ClosingBinding::begin_settlement(r);
  cancelled_ = false;
}

// The reference stays valid while other concepts are added, because std::map does not move its
// entries; only the clear in start ends it.
const lines::ConceptSettings& PostingSteps::concept_settings() {
  const std::string code = LQD.CONCEPTO.text();
  auto it = concepts_.find(code);
  if (it == concepts_.end()) it = concepts_.emplace(code, lines::read_concept_settings(code)).first;
  return it->second;
}

bool PostingSteps::transfer_novelties(Run& r) {
  return lines::nvnv(r, concept_settings());
}

// A line flagged for both goes through the loan first, and a failed loan keeps the savings from
// running. With neither flag the step succeeds and does nothing.
bool PostingSteps::loan_or_savings(Run& r) {
  if (CPT.MOD_PREST.text() == "S" && !lines::prestamo(r)) return false;
  return CPT.MOD_AHORRO.text() != "S" || lines::ahorro(r);
}

bool PostingSteps::allowance(Run& r) {
  return lines::auxilio(r);
}

bool PostingSteps::historics(Run& r) {
  if (!lines::historicos(r)) return false;
  // The cancellation marks every open row of the employee: after the settlement's first line
  // nothing is open any more, so it runs once per settlement.
  if (rt::trim(r.settings.CANC_MSP_AXE) != "S" || cancelled_) return true;
  // Set before the call, so the settlement's later lines skip the cancellation whatever it
  // returns.
  cancelled_ = true;
  return lines::cancela_msp_axe(r);
}

bool PostingSteps::line_accounting(Run& r) {
  return lines::contabiliza_lqd(r, concept_settings(), lines_);
}

bool PostingSteps::severance(Run& r) {
  return lines::actualiza_ces(r);
}

bool PostingSteps::voucher(Run& r) {
  return procesamcn(r, accounts_);
}

bool PostingSteps::stored_procedure(Run& r) {
  return busca_qexec(r);
}

bool PostingSteps::financial(Run& r) {
  return mov_financiero(r, financial_);
}

namespace {

std::function<std::unique_ptr<Steps>()>& factory() {
  static std::function<std::unique_ptr<Steps>()> f;
  return f;
}

}  // namespace

void set_steps_factory(std::function<std::unique_ptr<Steps>()> make) {
  factory() = std::move(make);
}

// An empty std::function throws when called, hence the test; setting an empty factory brings
// PostingSteps back.
std::unique_ptr<Steps> make_steps() {
  if (factory()) return factory()();
  return std::make_unique<PostingSteps>();
}

}  // namespace posting
