// PasarMCH: the voucher texts of the settlement through the relations of their accounts.
#include "platform/rt/text.h"
#include "posting/voucher_preparation.h"
#include "suite/tables.h"

namespace posting {

// Turns the settlement's voucher texts into voucher lines in p and payables in QFCT, by the
// relations of the account each text is keyed on. Both results start empty, so nothing of an
// earlier settlement leaks in.
bool pasarmch(Run& r, settlement::StepContext& ctx, AccountLookups& accounts, Preparation& p) {
  p = {};
  r.QFCT.clear();
  ctx.traced([&] { return " RECORDS(MCPTXT) " + std::to_string(r.MCPTXT.size()); });
  const AccountBook where = account_book(r);
  for (const auto& [text_key, text] : r.MCPTXT) {
    McptxtKey key = text_key;
    key.TIPO = side_of(key.TIPO);
    const std::vector<AccountLookups::Relation>* relations = nullptr;
    if (!accounts.relations(ctx, text_key.CUENTA, relations)) return false;
    // A relation whose pattern holds '%' applies only when it equals this one: COMPROBANTE "NOM"
    // gives "%NOM", so "%NOM" passes and "%CXP" is skipped. A pattern without '%' applies to
    // whatever COMPROBANTE the text has.
    const std::string pattern = rt::cut("%" + rt::trim(key.COMPROBANTE), 12);
    for (const AccountLookups::Relation& rel : *relations) {
      if (rel.pattern.find('%') != std::string::npos && rel.pattern != pattern) continue;
      if (rel.module == "CONTABILIDAD") {
        if (!add_voucher_line(ctx, accounts, p.lines, key, text, where)) return false;
      } else if (rel.module == "NOTACREDITO" || rel.module == "CXP" || rel.module == "CXC") {
        add_payable(r.QFCT, key, text, {rel.imputation, rel.imputation_type, CPC.F_FINAL.value()});
      }
    }
    // Only an account with no relations at all gets this default line; one whose relations were
    // all skipped above gets none.
    if (relations->empty() && !add_voucher_line(ctx, accounts, p.lines, key, text, where))
      return false;
  }
  // The texts are used up here, so a second call would find nothing to prepare.
  r.MCPTXT.clear();
  // The balance of what the voucher will hold: its lines as made.
  for (const auto& [key, line] : p.lines) (key.TIPO == "DB" ? p.debit : p.credit) += line.VALOR;
  ctx.traced([&] {
    return " FIN PasarMCH TOTALDEBITOS$ " + cents_text(p.debit) + " TOTALCREDITOS$ " +
           cents_text(p.credit);
  });
  return true;
}

}  // namespace posting
