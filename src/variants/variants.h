#pragma once
// The register variants: what the host and other subsystems call.

// Wnld:BrwLqePagApl, the register of deferred settlements: the headers in state 'X' the user
// may reach, the lines of the one under the cursor with their total, and the actions on it,
// each on the deferred road.
void Wnld_BrwLqePagApl();
// Wnld:AutAplazado: authorises the deferred settlement in the thread's LQE buffer
// ("Particular") or every deferred settlement the user may reach ("Global").
void Wnld_AutAplazado();

namespace variants {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace variants
