#pragma once
// The register variants: the settlements in a range of settlement dates, the settlement
// selection browse the host calls, the register of settlements by collective agreement with
// its forms, and the deferred settlements with their authorisation.

// The range window "Consultas de Liquidaciones Entre Fechas" and its read-only list of the
// headers whose settlement date lies in GLO:F_D..GLO:F_H (the global request: select (4)
// shows "&Seleccionar"; the chosen header is left in the thread's LQE buffer).
void wnld_WinLqeFecha();
int Wnld_SlsLQEfechas();
// The headers of the date kind GLO:FCH in GLO:F_D..GLO:F_H paid by GLO:FORMAPAGO; with the
// select request the chosen one is left in the thread's LQE buffer. Returns the response.
int wnld_SlcLQE();

// ---------------------------------------------------------------- line forms

// Wnld:FrmLQDCNV, the line form of a settlement by collective agreement: the organisational
// columns of a new line come from the header, the structure tab lists the user's company's
// indexes, and no re-settlement link is primed. The header in the thread's LQE buffer and,
// for 2, 3 and 6, the line in LQD; GlobalRequest 1 insert, 2 change, 3 delete, 6 view;
// GlobalResponse 1 when the user completed it.
void Wnld_FrmLQDCNV();

// Wnld:BrwLqeCNV, the register of settlements by collective agreement: the headers not closed
// that the user may reach, the lines of the one under the cursor with their total, and the
// actions on it. Wnld:FrmLQECNV, its header form: the header in the thread's LQE buffer (for
// 2, 3 and 6), GlobalRequest 1 insert, 2 change, 3 delete, 6 view; GlobalResponse 1 when the
// user completed it.
void Wnld_BrwLqeCNV();
void Wnld_FrmLQECNV();

// Wnld:BrwLqePagApl, the register of deferred settlements: the headers in state 'X' the user
// may reach, the lines of the one under the cursor with their total, and the actions on it,
// each on the deferred road.
void Wnld_BrwLqePagApl();
// Wnld:AutAplazado: authorises the deferred settlement in the thread's LQE buffer
// ("Particular") or every deferred settlement the user may reach ("Global").
void Wnld_AutAplazado();

namespace variants {

void register_procedures();

// GLO:IND_CONVENIO from the setting [Convenios] Activo of the settings file: '1' when it is 1,
// blank otherwise. The host calls it at start-up, after KLLD:INIT.
void apply_agreement_mode();

}  // namespace variants
