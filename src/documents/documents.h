#pragma once
// The settlement documents and listings: what other subsystems call, and the report frame
// every report runs in (report_frame.h; report_testing.h for tests).
#include "documents/report_frame.h"
#include "documents/report_testing.h"
#include "documents/report_values.h"

// LIQ020 "Consultar Liquidación Definitiva General" (every settlement) and LIQ021 "Consultar
// Liquidación Definitivas Confirmadas" (the closed ones): read-only, with the lines and totals
// of the settlement under the cursor, its details and its format print.
void LIQ020();
void LIQ021();

// KLIQ600 "Informes de Liquidaciones": the date kind, range and kind of classification data
// of the settlement reports, each run after the classification window on this thread.
void KLIQ600();
// liq630r "General" and liq640 "Confirmadas": the employees whose settlement (liq640: closed)
// falls in the range of GLO:FCH, GLO:F_D and GLO:F_H, by the criteria of GLO:FILTRADO and
// GLO:ORDEN, one line per employee under its break; on the report frame.
void liq630r();
void liq640();

namespace documents {

// The consultations into the procedure registry.
void register_consultations();

// KLIQ600 and the employee lists into the procedure registry.
void register_settlement_reports();

}  // namespace documents

// wnld:Lqd645r and wnld:Lqd650r: the settlement document of each employee and retirement
// date in range ("Liquidacion Definitiva de Prestaciones Sociales"), of every settlement but
// the automatic re-settlements, and of the closed ones that are no re-settlement.
void wnld_Lqd645r();
void wnld_Lqd650r();

// Klld:RptLqeRlq and Klld:RptLqeRlqManual: the receipts of the automatic and of the manual
// re-settlements, one per employee and retirement date.
void Klld_RptLqeRlq();
void Klld_RptLqeRlqManual();

namespace documents {

// Both settlement documents and both re-settlement receipts into the procedure registry.
void register_settlement_documents();

}  // namespace documents

// Klld:WinRptLqeRlq "Informes de Reliquidacion Liquidaciones" and Klld:WinRptLqeRlqManual
// "Informes de Reliquidacion Manuales": the scope of the re-settlement receipts (one
// settlement with GLO:TPCLASIF 'U', else a date range and criteria). Klld:RptLqeRlqEsp: the
// special receipt of the automatic re-settlements, the differences only.
void Klld_WinRptLqeRlq();
void Klld_WinRptLqeRlqManual();
void Klld_RptLqeRlqEsp();

namespace documents {

// Both windows and the special receipt into the procedure registry.
void register_resettlement_receipts();

}  // namespace documents
