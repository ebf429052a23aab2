#pragma once
// Re-settlement: the authorisation of one re-settlement, which the host calls, the header
// and line forms of the re-settlement registers.

// Klld:WinAutRlq, "Autorizar ReLiquidación": authorises the settlement in the thread's LQE
// buffer on its own (its state only). The response is completed when it was authorised.
int Klld_WinAutRlq();

// ---------------------------------------------------------------- line forms

// Wnld:FrmLQDRlq, the line form of an automatic re-settlement: the current amount and hours
// beside those of the settlement revised. The header in the thread's LQE buffer and, for 2, 3
// and 6, the line in LQD; GlobalRequest 1 insert, 2 change, 3 delete, 6 view; GlobalResponse
// 1 when the user completed it. A new line under a header with INDRELIQ '1' carries the link.
void Wnld_FrmLQDRlq();
// Wnld:FrmLQDRlqManual, the line form of a manual re-settlement: no previous values, and the
// manual mark and the state shown but not typed. A new line under a header with INDRELIQ '2'
// carries the link.
void Wnld_FrmLQDRlqManual();

// Wnld:frmLqeRlq, the header form of an automatic re-settlement; Klld:frmLqeRlqManual, that of
// a manual one. GlobalRequest 1 insert, 2 change, 3 delete, 6 view, on the header in the
// thread's LQE buffer; GlobalResponse 1 when the user completed it. An insert copies the
// settlement chosen on this thread (resettlement/revised_settlement.h).
void Wnld_frmLqeRlq();
void Klld_frmLqeRlqManual();

// Klld:BrwLqeRlq, the register of automatic re-settlements, and Klld:BrwLqeRlqManual, that of
// manual ones: started by the menu tree on a thread of their own.
void Klld_BrwLqeRlq();
void Klld_BrwLqeRlqManual();

namespace resettlement {

void register_procedures();

}  // namespace resettlement
