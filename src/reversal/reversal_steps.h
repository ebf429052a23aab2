#pragma once
// The reversal's own undo steps, each calling its procedure: the counter-entries, the undo of
// each line's side effects and the reversal's own posting (counter_entries.h), and the
// employee's reinstatement: the financial document, the reversed accumulations, the
// retirement records, the work clothing, the social-security novelty and the employee record
// (reinstatement.h). Each returns false when the settlement must not be reversed, after
// writing its reason (see undo_steps.h).
//
// What the reinstatement undoes is what the settlement's closing recorded in LQEMOV
// (shared::RowJournal): rows it added go, rows it changed get their values back, rows it
// deleted come back; a row that was there before the closing is never touched.
//
// A test that wants some of them only derives from UndoSteps and forwards to a ReversalSteps.
#include "reversal/counter_entries.h"
#include "reversal/undo_steps.h"

namespace reversal {

class ReversalSteps : public UndoSteps {
 public:
  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool crear_contabilidad(Run& r) override;
  bool ver_desacumular(Run& r) override;
  bool ver_mlqe(Run& r) override;
  bool verces(Run& r) override;
  bool mov_financiero(Run& r) override;
  bool registro_reversa_acu(Run& r) override;
  bool retirement_record(Run& r) override;
  bool cancela_dte(Run& r) override;
  bool social_security(Run& r) override;
  bool updateemp(Run& r) override;
  bool procesamcn(Run& r) override;

 private:
  CounterEntries counter_;            // the settlement's
  posting::AccountLookups accounts_;  // the run's
};

}  // namespace reversal
