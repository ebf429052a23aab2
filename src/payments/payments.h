#pragma once
// Payment sheets, concept totals and payment relations: what other subsystems call.

namespace payments {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace payments
