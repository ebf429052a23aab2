#pragma once
// The re-settlement registers: what other subsystems call.

// Wnld:frmLqeRlq, the header form of an automatic re-settlement; Klld:frmLqeRlqManual, that of
// a manual one. GlobalRequest 1 insert, 2 change, 3 delete, 6 view, on the header in the
// thread's LQE buffer; GlobalResponse 1 when the user completed it. An insert copies the
// settlement chosen on this thread (resettlement/revised_settlement.h).
void Wnld_frmLqeRlq();
void Klld_frmLqeRlqManual();

namespace resettlement {

// The registry entries of the header forms.
void register_header_forms();

}  // namespace resettlement
