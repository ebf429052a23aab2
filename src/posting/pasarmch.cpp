// PasarMCH: the voucher texts of the settlement through the relations of their accounts.
#include "platform/rt/text.h"
#include "posting/voucher_preparation.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace posting {

bool pasarmch(Run& r, VoucherContext& ctx, Preparation& p) {
  p = {};
  r.QFCT.clear();
  ctx.traced(" RECORDS(MCPTXT) " + std::to_string(r.MCPTXT.size()));
  const AccountBook where = account_book(r);
  db::Table<PUCRRecord> pucr;
  for (const auto& [text_key, text] : r.MCPTXT) {
    PUC.clear();
    PUC.CUENTA = rt::trim(text_key.CUENTA);
    PUC.get_or_clear(PUC.PUCLLAVE);
    McptxtKey key = text_key;
    key.TIPO = side_of(key.TIPO);
    const std::string statement =
        " SELECT * FROM PUCR  WHERE  PUCR.CUENTA  = " + FNSQLFMT(PUC.CUENTA.text()) + " AND " +
        " PUCR.INDMODULO <> " + FNSQLFMT("NotaCredito") + " ORDER BY PUCR.INDMODULO";
    ctx.traced(" FILTRADo PUCR " + statement);
    if (!ctx.sql(pucr, statement)) return false;
    int relations = 0;
    const std::string pattern = rt::cut("%" + rt::trim(key.COMPROBANTE), 12);
    while (pucr.next()) {
      ++relations;
      const std::string applies_to = rt::trim(pucr.COMPROBANTE.text());
      if (applies_to.find('%') != std::string::npos && applies_to != pattern) continue;
      const std::string module = rt::upper(rt::trim(pucr.INDMODULO.text()));
      if (module == "CONTABILIDAD") {
        if (!add_voucher_line(ctx, p.lines, key, text, where)) return false;
      } else if (module == "NOTACREDITO" || module == "CXP" || module == "CXC") {
        add_payable(
            r.QFCT, key, text,
            {rt::trim(pucr.IMPUTACION.text()), rt::trim(pucr.TP_IMPT.text()), CPC.F_FINAL.value()});
      }
    }
    if (relations == 0 && !add_voucher_line(ctx, p.lines, key, text, where)) return false;
  }
  r.MCPTXT.clear();
  // The balance of what the voucher will hold: its lines as made.
  for (const auto& [key, line] : p.lines) (key.TIPO == "DB" ? p.debit : p.credit) += line.VALOR;
  ctx.traced(" FIN PasarMCH TOTALDEBITOS$ " + cents_text(p.debit) + " TOTALCREDITOS$ " +
             cents_text(p.credit));
  return true;
}

}  // namespace posting
