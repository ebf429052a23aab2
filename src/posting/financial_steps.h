#pragma once
// The posting's financial steps: the financial movement of the settlement (payables
// invoice or bank movement) and the stored-procedure posting of its vouchers.
//
// What a posted settlement's header says of its financial document (the reversal finds the
// document to verify and to remove by these two fields, read with financial_document()):
//
//   LQE.DESTINOFINANCIERO  LQE.CNSFINANCIERO       the document
//   "FCT"                  FCT.CNSFCT               payables invoice, with its one FCTI
//   "FCT"                  "SIN FCT"                none: the net was zero
//   "MBC"                  MBC.CNSMBC               bank movement, with its two MBCD lines
//   "MBC"                  "SIN MBC"                none: zero net, or the payment form's
//                                                   "Daca:Pagos" switch is not 'S'
//   "CHQT"                 CHQT.CNSCHQT             payment order (the closing steps make it
//                                                   when LQE:CONTNIIF or LQE:CREARCHQT is 'S';
//                                                   with LQE:CONTNIIF 'S' the stored-procedure
//                                                   posting names "CHQT" before)
//   blank                  blank                    none (no native posting, or 'B')
//
// With an invoice LQE.ANO and LQE.MES are its accounting year and month (those of its date);
// with a bank movement those of the movement. LQE.DOCUMENTO takes the invoice number, but
// the voucher number replaces it when the settlement has a voucher, so the key is what names
// the document. The codes are those of shared/codes.h. Every row is written in the
// settlement's transaction.
#include <memory>
#include <string>

#include "posting/posting.h"

namespace posting {

struct FinancialLookups;

// The financial document the settlement header in the LQE buffer names.
struct FinancialDocument {
  std::string kind;  // shared::kDestinoFactura, kDestinoMovimientoBancario, kDestinoOrdenPago
  std::string key;   // FCT.CNSFCT, MBC.CNSMBC or CHQT.CNSCHQT; blank when none was made
  bool made() const { return !kind.empty() && !key.empty(); }
};
FinancialDocument financial_document();

class FinancialSteps {
 public:
  FinancialSteps();
  virtual ~FinancialSteps();
  // The run's start: the settings and parameter rows are read anew.
  virtual bool start(Run& r);
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  // MOV_FINANCIERO: from the settlement's net (Run::net) a payables invoice, a bank
  // movement or none, and the header's financial fields.
  virtual bool financial(Run& r);
  // BUSCA_QEXEC: the stored procedure CCNIF:StoreMCP posts the settlement's payroll period
  // (its entry of Run::QEXEC), its trace is checked (PCID, then the vouchers MCP with the
  // detail key), and the vouchers found go into the voucher file, Run::vouchers and, with
  // LQE:CONTNIIF 'S', the header. Called by the voucher step when the vouchers go that way.
  virtual bool stored_procedure(Run& r);

 private:
  std::unique_ptr<FinancialLookups> look_;
};

std::unique_ptr<FinancialSteps> make_financial_steps();

}  // namespace posting
