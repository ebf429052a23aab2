#pragma once
// Payment sheets, concept totals and payment relations: what other subsystems call.

// ---------------------------------------------------------------- general reports, relations

// Klld:WinRptLQE, "Informe de Conceptos de Liquidaciones Definitivas ": the date kind, the
// range, the state and the classification data of the general reports; its buttons open the
// launchers Klld:WinTotCptLqe, Klld:WinCptLqe and Klld:RelPago by name.
void Klld_WinRptLQE();
// Klld:RelPago, "Relaciones de Pago": payment form, grouping, bank range and branch switch;
// runs KLLD:RelPagLiqDef, KLLD:RelPagLiqDefBan or KLLD:RelPagLiqDefTBan by name.
void Klld_RelPago();

namespace payments {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace payments
