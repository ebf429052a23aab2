#include "posting/financial_steps.h"

namespace posting {

std::unique_ptr<FinancialSteps> make_financial_steps() {
  return std::make_unique<FinancialSteps>();
}

}  // namespace posting
