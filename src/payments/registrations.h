#pragma once
// The registration of each family of this folder's procedures, called by register_procedures.

namespace payments {

// Klld:WinRptLQE, Klld:RelPago and the payment relations (relpag_procedures.cpp).
void register_relations();
// The three payment relations as reports of the frame (relpag_reports.cpp).
void register_relation_reports();

// wnld:WinCptLqe, Klld:WinCptLqe and the payment sheets (wincptlqe_procedures.cpp).
void register_payment_sheets();
// Klld:WinTotCptLqe and the concept totals (wincptlqe_procedures.cpp).
void register_concept_totals();

}  // namespace payments
