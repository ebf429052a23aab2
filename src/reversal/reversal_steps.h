#pragma once
// The reversal's undo steps as a run uses them, in two areas, each in its own files and made
// by its own factory, so that the areas grow apart:
//
//   counter_entry_steps.h  make_counter_entry_steps()   counter-entries, per-line undo,
//                                                       the reversal's own posting
//   reinstatement_steps.h  make_reinstatement_steps()   financial document, accumulations,
//                                                       retirement records, employee
#include <memory>

#include "reversal/counter_entry_steps.h"
#include "reversal/reinstatement_steps.h"
#include "reversal/undo_steps.h"

namespace reversal {

class ReversalSteps : public UndoSteps {
 public:
  ReversalSteps();
  ~ReversalSteps() override;

  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool crear_contabilidad(Run& r) override { return counter_->crear_contabilidad(r); }
  bool ver_desacumular(Run& r) override { return counter_->ver_desacumular(r); }
  bool ver_mlqe(Run& r) override { return reinstatement_->ver_mlqe(r); }
  bool verces(Run& r) override { return reinstatement_->verces(r); }
  bool mov_financiero(Run& r) override { return reinstatement_->mov_financiero(r); }
  bool registro_reversa_acu(Run& r) override { return reinstatement_->registro_reversa_acu(r); }
  bool retirement_record(Run& r) override { return reinstatement_->retirement_record(r); }
  bool cancela_dte(Run& r) override { return reinstatement_->cancela_dte(r); }
  bool social_security(Run& r) override { return reinstatement_->social_security(r); }
  bool updateemp(Run& r) override { return reinstatement_->updateemp(r); }
  bool procesamcn(Run& r) override { return counter_->procesamcn(r); }

 private:
  std::unique_ptr<CounterEntrySteps> counter_;
  std::unique_ptr<ReinstatementSteps> reinstatement_;
};

}  // namespace reversal
