#pragma once
// The posting's voucher steps: the voucher preparation and validation, then the native
// voucher or, through Steps::stored_procedure, the stored-procedure posting.
#include <memory>

#include "posting/posting.h"

namespace posting {

class VoucherSteps {
 public:
  virtual ~VoucherSteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  // Leaves what it made in Run::vouchers, voucher_document and voucher_key.
  virtual bool voucher(Run&) { return true; }
};

std::unique_ptr<VoucherSteps> make_voucher_steps();

}  // namespace posting
