#pragma once
// The posting's per-line steps: the side effects of each line (agreement novelties, loans
// and savings, allowances, cost-centre historics), its accounting lines and, after the
// lines, the severance consolidation. Each returns false when the settlement must not be
// posted, after writing its reason (see posting.h).
#include <memory>

#include "posting/posting.h"

namespace posting {

class LineSteps {
 public:
  virtual ~LineSteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  virtual bool transfer_novelties(Run&) { return true; }
  virtual bool loan_or_savings(Run&) { return true; }
  virtual bool allowance(Run&) { return true; }
  virtual bool historics(Run&) { return true; }
  virtual bool line_accounting(Run&) { return true; }
  virtual bool severance(Run&) { return true; }
};

std::unique_ptr<LineSteps> make_line_steps();

}  // namespace posting
