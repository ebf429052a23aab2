#pragma once
// The steps of the posting's financial area, one file each. Each returns false when the
// settlement must not be posted, after writing its reason (the transaction of the
// settlement then takes back whatever it wrote).
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/run/clock_key.h"
#include "posting/posting.h"
#include "settlement/analysis_indices.h"
#include "suite/tables/accounting.h"

namespace posting {

// The financial movement of the settlement at hand.
struct Movement {
  std::string imputation;                // Daca:Imputacion, found in IPF
  std::string db_cr, clase, ind_aplica;  // of its IPF row
  IndexValues index;  // the header's analysis indices (kIndexNames order), after the rule
  std::string division, subdivision, payroll;  // the header's, beside them
  double net = 0;                              // Run::net
  int lines = 0;         // movement lines made; 1 for a zero net, which makes none
  bool made = false;     // a document was made
  std::string key;       // FCT.CNSFCT or MBC.CNSMBC
  std::string invoice;   // FCT.N_FACTURA
  std::string ano, mes;  // the document's year and month
};

// What the financial movement reads besides the settlement, once per run (the settings and
// parameter rows do not change while a run posts), a bank payment form's rows once per
// settlement payment form. Each refusal is the settlement's, with its own lines.
struct FinancialLookups {
  struct Imputation {
    std::string code;    // Daca:Imputacion, trimmed; blank: none
    bool found = false;  // its IPF row of the company
    std::string db_cr, clase, ind_aplica;
    bool indices_read = false;
    std::string indices;  // the index names its IPFR rows join
  };
  struct Invoice {
    std::string tipo, transaccion, subtipo;
    int32_t dias_credito = 0, dias_cuota = 0;  // of the transaction's TRF row (0 without)
  };
  struct BankForm {
    std::string form, pagos;  // Daca:FormaPago and Daca:Pagos of the payment form
    bool fpf = false;         // the bank payment form's FPF row
    std::string bank, branch, account, description;
    bool bct = false;  // its account's BCT row
    std::string ledger;
  };
  std::optional<Imputation> imputation;
  std::optional<Invoice> invoice;
  std::map<std::string, BankForm> bank_forms;  // by LQE:FORMAPAGO, trimmed

  Imputation& imputation_of();
  // The imputation's IPFR index names; false when the statement failed.
  bool indices_of(Run& r, Imputation& imp);
  const Invoice& invoice_of();
  const BankForm& bank_form_of(const std::string& payment_form);
};

// The net's sign to the cent: a sum of lines that cancels out is a zero net.
inline int net_sign(double net) {
  const long long cents = std::llround(net * 100);
  return cents < 0 ? -1 : cents > 0 ? 1 : 0;
}

// The key of a new invoice or bank movement: company, "#", site, "#", "##", year, "#",
// month, "#", day, "#" and the clock in hundredths (a plain number) of the stamp.
std::string financial_key(const run::Stamp& st);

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
// The financial document the settlement header in the LQE buffer names.
struct FinancialDocument {
  std::string kind;  // shared::kDestinoFactura, kDestinoMovimientoBancario, kDestinoOrdenPago
  std::string key;   // FCT.CNSFCT, MBC.CNSMBC or CHQT.CNSCHQT; blank when none was made
  bool made() const { return !kind.empty() && !key.empty(); }
};
FinancialDocument financial_document();

// MOV_FINANCIERO, with crea_FCT (payables invoice) and CREAR_MBC (bank movement, on the
// bank payment form).
bool mov_financiero(Run& r, FinancialLookups& look);
bool crea_fct(Run& r, Movement& m, const FinancialLookups::Invoice& inv);
bool crear_mbc(Run& r, Movement& m, const FinancialLookups::BankForm& bank);

// The stored-procedure posting: BUSCA_QEXEC walks to the settlement's period, LLAMA_STORE
// calls the procedure for it, BUSCARPCID checks the closing it records, VALIDAMCP the
// vouchers it made, ACTUALIZAR_LQE the header.
// The last four work on the period that BUSCA_QEXEC put into GLO:TIPO_NOM, GLO:CLASE_NOM,
// GLO:ANO, GLO:MES, GLO:PRD and the document fields of Run::doc.
bool busca_qexec(Run& r);
bool llama_store(Run& r);
bool buscarpcid(Run& r);
bool validamcp(Run& r);
bool actualizar_lqe(Run& r, const std::string& documento, const std::string& ano,
                    const std::string& mes);

// The fourteen arguments of the stored procedure for the period, in their order (trimmed).
std::vector<std::string> store_arguments(const Run& r);

}  // namespace posting
