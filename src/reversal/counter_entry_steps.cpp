#include "reversal/counter_entry_steps.h"

namespace reversal {

std::unique_ptr<CounterEntrySteps> make_counter_entry_steps() {
  return std::make_unique<CounterEntrySteps>();
}

}  // namespace reversal
