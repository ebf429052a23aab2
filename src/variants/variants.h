#pragma once
// The register variants: the settlements in a range of settlement dates, and the settlement
// selection browse the host calls.

// The range window "Consultas de Liquidaciones Entre Fechas" and its read-only list of the
// headers whose settlement date lies in GLO:F_D..GLO:F_H (the global request: select (4)
// shows "&Seleccionar"; the chosen header is left in the thread's LQE buffer).
void wnld_WinLqeFecha();
int Wnld_SlsLQEfechas();
// The headers of the date kind GLO:FCH in GLO:F_D..GLO:F_H paid by GLO:FORMAPAGO; with the
// select request the chosen one is left in the thread's LQE buffer. Returns the response.
int wnld_SlcLQE();

namespace variants {

void register_procedures();

}  // namespace variants
