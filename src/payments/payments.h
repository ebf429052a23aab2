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

// ---------------------------------------------------------------- payment sheets

// wnld:WinCptLqe, "Informe de Conceptos de Liquidaciones Definitivas ": date kind and range,
// concept range and classification data, then KLLD:CptLiqDef over that concept range, in the
// state GLO:CODESTADO holds (shown in the window). Klld:WinCptLqe: "Resumido"
// (KLLD:CptLiqRes) or "Detallado" (KLLD:CptLiqDef) over every concept, with the date kind,
// range and state the general reports window set. Each sets GLO:RANGO_CPT as it runs.
void wnld_WinCptLqe();
void Klld_WinCptLqe();
// KLLD:CptLiqDef, "Planilla de Pago de Liquidación Definitivas": a line per settlement line,
// a heading and a total per employee, a total per classification break. KLLD:CptLiqRes, its
// summarised twin in landscape: a line per employee run.
void KLLD_CptLiqDef();
void KLLD_CptLiqRes();

// ---------------------------------------------------------------- concept totals

// Klld:WinTotCptLqe, "Totales de Conceptos de Liquidación Definitivas": the concept range,
// then KLLD:TotCptLiqDef, "Total de Conceptos de Liquidacion Definitiva": a line per concept
// (hours, earnings, deductions, net) per classification group.
void Klld_WinTotCptLqe();
void KLLD_TotCptLiqDef();
