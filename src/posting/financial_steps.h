#pragma once
// The posting's financial steps: the financial movement of the settlement (payables
// invoice or bank movement) and the stored-procedure posting of its vouchers.
#include <memory>

#include "posting/posting.h"

namespace posting {

class FinancialSteps {
 public:
  virtual ~FinancialSteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  virtual bool financial(Run&) { return true; }
  // The stored-procedure posting, called by the voucher step when the vouchers go that way.
  virtual bool stored_procedure(Run&) { return true; }
};

std::unique_ptr<FinancialSteps> make_financial_steps();

}  // namespace posting
