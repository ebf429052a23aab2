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
// The payment relations of the settlements in the range and state: KLLD:RelPagLiqDef by the
// classification's break (with its comma-separated file and run log), KLLD:RelPagLiqDefBan by
// bank and branch, KLLD:RelPagLiqDefTBan their totals only. The net to pay of a settlement is
// its "Total a Pagar": earnings less the other lines, less the partial severance paid.
void KLLD_RelPagLiqDef();
void KLLD_RelPagLiqDefBan();
void KLLD_RelPagLiqDefTBan();

namespace payments {

// Registers this folder's procedures by name.
void register_procedures();

}  // namespace payments
