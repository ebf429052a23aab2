#include "reversal/reinstatement_steps.h"

namespace reversal {

std::unique_ptr<ReinstatementSteps> make_reinstatement_steps() {
  return std::make_unique<ReinstatementSteps>();
}

}  // namespace reversal
