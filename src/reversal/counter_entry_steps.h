#pragma once
// The reversal's counter-entries: the accounting lines that cancel the posting's, the undo of
// each line's side effects, and the reversal's own posting (integrated posting or native
// reversal voucher). Each returns false when the settlement must not be reversed, after
// writing its reason (see undo_steps.h).
#include <memory>

#include "reversal/undo_steps.h"

namespace reversal {

class CounterEntrySteps {
 public:
  virtual ~CounterEntrySteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  virtual bool crear_contabilidad(Run&) { return true; }
  virtual bool ver_desacumular(Run&) { return true; }
  virtual bool procesamcn(Run&) { return true; }
};

std::unique_ptr<CounterEntrySteps> make_counter_entry_steps();

}  // namespace reversal
