// The settings and parameter rows of the financial movement, read once per run.
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "settlement/analysis_indices.h"
#include "shared/module_globals.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace posting {
namespace {

// Cuts to the width but does not trim, so a caller that compares the text or tests it for blank
// has to trim it first.
std::string text(const std::string& key, std::string_view description, std::string_view def,
                 size_t width) {
  return rt::cut(LEERVSV(key, 0, description, "Alfanumerica", def), width);
}

}  // namespace

// The entry is created before anything is read, so a blank code or a missing IPF row is remembered
// as well and not looked up again in the run.
FinancialLookups::Imputation& FinancialLookups::imputation_of() {
  if (imputation) return *imputation;
  Imputation& imp = imputation.emplace();
  imp.code = rt::trim(rt::cut(LEERVSV("Daca:Imputacion", 1, "Imputacion", "Alfanumerica", ""), 30));
  if (imp.code.empty()) return imp;
  db::Table<IPFRecord> ipf;
  ipf.clear();
  ipf.COMPANIA = GLO.CIAUSR.text();
  ipf.IMPUTACION = imp.code;
  ipf.MODULO = "Contabilidad";
  imp.found = ipf.get(ipf.IPFLLAVE);
  if (imp.found) {
    imp.db_cr = ipf.DB_CR.text();
    imp.clase = ipf.CLASE.text();
    imp.ind_aplica = ipf.IND_APLICA.text();
  }
  return imp;
}

// The flag is set only after success, so a failed statement is tried again on the next call. A
// separate flag is needed because an empty list of names can be a valid answer.
bool FinancialLookups::indices_of(Run& r, Imputation& imp) {
  if (imp.indices_read) return true;
  settlement::StepContext& ctx = r;
  if (!imputation_indices(ctx, GLO.CIAUSR.text(), imp.code, imp.indices)) return false;
  imp.indices_read = true;
  return true;
}

const FinancialLookups::Invoice& FinancialLookups::invoice_of() {
  if (invoice) return *invoice;
  Invoice& inv = invoice.emplace();
  inv.tipo = text("Daca:ftctipo", "Tipo del Fct", "", 20);
  inv.transaccion = text("Daca:transaccion", "transaccion del Fct", "", 16);
  inv.subtipo = text("Daca:subtipo", "subtipo del Fct", "", 20);
  db::Table<TRFRecord> trf;
  trf.clear();
  trf.COMPANIA = GLO.CIAUSR.text();
  trf.TRANSACCION = inv.transaccion;
  // Without a TRF row both day counts stay 0, and crea_fct then makes the invoice due on its own
  // date.
  if (trf.get(trf.TRFLLAVE)) {
    inv.dias_credito = trf.DIAS_CREDITO.value();
    inv.dias_cuota = trf.DIAS_CUOTA.value();
  }
  return inv;
}

// The trimmed form is the key, so "EF " and "EF" share one entry. References into a std::map stay
// valid when other forms are added later, so the caller may keep the result.
const FinancialLookups::BankForm& FinancialLookups::bank_form_of(const std::string& payment_form) {
  const std::string fp = rt::trim(payment_form);
  if (auto at = bank_forms.find(fp); at != bank_forms.end()) return at->second;
  BankForm& b = bank_forms[fp];
  // The form is part of the setting's name: "EF" reads "Daca:FormaPagoEF" and "Daca:PagosEF".
  b.form = rt::trim(text("Daca:FormaPago" + fp, "Forma de de Pago para Bancos - MBC", "", 16));
  b.pagos = text("Daca:Pagos" + fp, "No genera pagos para Bancos - MBC", "S", 20);
  // Leaves fpf and bct false without reading a table, so a caller must look at pagos to tell a
  // switched-off form from an undefined one.
  if (rt::trim(b.pagos) != "S" || b.form.empty()) return b;
  db::Table<FPFRecord> fpf;
  fpf.clear();
  fpf.FORMAPAGO = b.form;
  b.fpf = fpf.get(fpf.FPFLLAVE);
  if (!b.fpf) return b;
  b.bank = fpf.BANCO_C.text();
  b.branch = fpf.SUCURSAL_C.text();
  b.account = fpf.CTA_BCO_C.text();
  b.description = fpf.DESCRIPCION.text();
  db::Table<BCTRecord> bct;
  bct.clear();
  bct.BANCO = b.bank;
  bct.SUCURSAL = b.branch;
  bct.CTA_BCO = b.account;
  b.bct = bct.get(bct.BCTLLAVE);
  // Stays empty when the BCT row is missing or its account is blank; crear_mbc refuses both.
  if (b.bct) b.ledger = rt::trim(bct.COD_CONTABLE.text());
  return b;
}

}  // namespace posting
