#include "reversal/reversal_steps.h"

namespace reversal {

ReversalSteps::ReversalSteps()
    : counter_(make_counter_entry_steps()), reinstatement_(make_reinstatement_steps()) {}

ReversalSteps::~ReversalSteps() = default;

bool ReversalSteps::start(Run& r) {
  return counter_->start(r) && reinstatement_->start(r);
}

void ReversalSteps::begin_settlement(Run& r) {
  counter_->begin_settlement(r);
  reinstatement_->begin_settlement(r);
}

}  // namespace reversal
