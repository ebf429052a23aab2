// The registry entries of the general reports window and the payment relations.
#include "payments/payments.h"
#include "payments/registrations.h"
#include "platform/proc/registry.h"

namespace payments {

void register_relations() {}

}  // namespace payments
