#pragma once
// The reversal's reinstatement of the employee: the per-line undo of the settlement's
// accumulation and severance rows, the removal of the financial document, the reversed
// accumulations, the retirement records, the work clothing, the social-security novelty and
// the employee record. Each returns false when the settlement must not be reversed, after
// writing its reason (see undo_steps.h).
//
// What they undo is what the settlement's closing recorded in LQEMOV (shared::RowJournal):
// rows it added go, rows it changed get their values back, rows it deleted come back; a row
// that was there before the closing is never touched. The procedures are in reinstatement.h.
#include <memory>

#include "reversal/undo_steps.h"

namespace reversal {

class ReinstatementSteps {
 public:
  virtual ~ReinstatementSteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  virtual bool ver_mlqe(Run&) { return true; }
  virtual bool verces(Run&) { return true; }
  virtual bool mov_financiero(Run&) { return true; }
  virtual bool registro_reversa_acu(Run&) { return true; }
  virtual bool retirement_record(Run&) { return true; }
  virtual bool cancela_dte(Run&) { return true; }
  virtual bool social_security(Run&) { return true; }
  virtual bool updateemp(Run&) { return true; }
};

std::unique_ptr<ReinstatementSteps> make_reinstatement_steps();

}  // namespace reversal
