// The registry entries of this folder: each family of procedures registers its own.
#include "payments/payments.h"
#include "payments/registrations.h"

namespace payments {

void register_procedures() {
  register_relations();
  register_payment_sheets();
  register_concept_totals();
}

}  // namespace payments
