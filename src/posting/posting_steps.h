#pragma once
// The posting's own steps, each calling its procedure: the closing steps (ClosingBinding),
// the per-line side effects and accounting lines (line_procedures.h), the voucher
// (voucher_preparation.h) and the financial movement and stored procedure (financial.h).
// What a step reads once per run lives here beside it and is read anew at the run's start.
//
// Every row the per-line steps add, change or delete outside the settlement (except its
// accounting lines, which the reversal counter-posts) is recorded under kProcess in LQEMOV,
// so that the reversal puts back exactly what the posting changed.
//
// A test that wants some of them only derives from Steps and forwards to a PostingSteps.
#include <map>
#include <string>

#include "posting/closing_binding.h"
#include "posting/financial.h"
#include "posting/line_procedures.h"
#include "settlement/account_lookups.h"

namespace posting {

class PostingSteps : public ClosingBinding {
 public:
  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool transfer_novelties(Run& r) override;
  bool loan_or_savings(Run& r) override;
  bool allowance(Run& r) override;
  // The cost-centre historics, then the cancellation of allowances and loans.
  bool historics(Run& r) override;
  bool line_accounting(Run& r) override;
  bool severance(Run& r) override;
  bool voucher(Run& r) override;
  bool stored_procedure(Run& r) override;
  bool financial(Run& r) override;

 private:
  // The concept variables of the line's concept, read once per run.
  const lines::ConceptSettings& concept_settings();

  bool cancelled_ = false;  // the settlement's allowances and loans are marked paid already
  std::map<std::string, lines::ConceptSettings> concepts_;
  lines::RunCache lines_;
  AccountLookups accounts_;
  FinancialLookups financial_;
};

}  // namespace posting
