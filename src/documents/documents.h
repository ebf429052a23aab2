#pragma once
// The settlement documents and listings: what other subsystems call.

// LIQ020 "Consultar Liquidación Definitiva General" (every settlement) and LIQ021 "Consultar
// Liquidación Definitivas Confirmadas" (the closed ones): read-only, with the lines and totals
// of the settlement under the cursor, its details and its format print.
void LIQ020();
void LIQ021();

namespace documents {

// The consultations into the procedure registry.
void register_consultations();

}  // namespace documents
