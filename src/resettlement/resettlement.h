#pragma once
// Re-settlement: the authorisation of one re-settlement, which the host calls.

// Klld:WinAutRlq, "Autorizar ReLiquidación": authorises the settlement in the thread's LQE
// buffer on its own (its state only). The response is completed when it was authorised.
int Klld_WinAutRlq();

namespace resettlement {

void register_procedures();

}  // namespace resettlement
