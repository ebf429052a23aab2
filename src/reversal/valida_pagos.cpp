// VALIDA_PAGOS: whether anything of the settlement was paid: the financial document its
// header names (payables invoice, payment order or bank movement) and the payables the
// posting made under the settlement's affiliate key.
#include "platform/rt/text.h"
#include "reversal/run_steps.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

std::string flag(bool paid) {
  return paid ? "1" : "0";
}

bool invoice_paid(Run& r, const std::string& number) {
  db::Table<FCTRecord> fct;
  const std::string statement = " SELECT * FROM FCT  WHERE  FCT.CNSFCT = " + FNSQLFMT(number);
  r.traced([&] { return " VALIDA_FCT FCT " + statement; });
  if (!r.sql(fct, statement)) return false;
  while (fct.next()) {
    if (fct.ACUM_PAG.value() > 0) r.paid = true;
    r.traced([&] {
      return " FACTURA CONSECUTIVO " + number + " FCT:ACUM_PAG " + fct.ACUM_PAG.text() +
             " PAGALQE# " + flag(r.paid);
    });
  }
  return true;
}

bool order_paid(Run& r, const std::string& number) {
  db::Table<CHQTRecord> chqt;
  const std::string statement = " SELECT * FROM CHQT  WHERE  CHQT.CNSCHQT = " + FNSQLFMT(number);
  r.traced([&] { return " VALIDA_CHQT CHQT " + statement; });
  if (!r.sql(chqt, statement)) return false;
  while (chqt.next()) {
    const std::string state = rt::trim(chqt.ESTADO.text());
    if (state == "2" || state == "3") r.paid = true;
    r.traced([&] {
      return " TRANFERERENCIA CONSECUTIVO " + number + " CHQT:ESTADO " + state + " PAGALQE# " +
             flag(r.paid);
    });
  }
  r.traced([&] { return " FIN VALIDA_CHQT CONSECUTIVO " + number + " PAGALQE# " + flag(r.paid); });
  return true;
}

// A bank movement stands as the posting made it ('1', '0', '0', 'N') until treasury acts on
// it: once any of its marks changed, it counts as paid.
bool movement_paid(Run& r, const std::string& number) {
  db::Table<MBCRecord> mbc;
  const std::string statement = " SELECT * FROM MBC  WHERE  MBC.CNSMBC = " + FNSQLFMT(number);
  r.traced([&] { return " VALIDA_MBC MBC " + statement; });
  if (!r.sql(mbc, statement)) return false;
  while (mbc.next()) {
    const bool as_made = rt::trim(mbc.MARCA1.text()) == "1" && rt::trim(mbc.MARCA2.text()) == "0" &&
                         rt::trim(mbc.MARCA3.text()) == "0" && rt::trim(mbc.MARCA4.text()) == "N";
    if (!as_made) r.paid = true;
    r.traced([&] {
      return " MOVIMIENTO BANCARIO CONSECUTIVO " + number + " MARCAS " + mbc.MARCA1.text() +
             mbc.MARCA2.text() + mbc.MARCA3.text() + mbc.MARCA4.text() + " PAGALQE# " +
             flag(r.paid);
    });
  }
  return true;
}

}  // namespace

bool valida_pagos(Run& r) {
  r.paid = false;
  const std::string number = rt::trim(r.financial_found);
  const std::string kind = rt::upper(rt::trim(r.destination_found));
  r.traced([&] {
    return " VALIDA_PAGOS  CONSECUTIVO " + number + " DESTINO " + kind + " Kllg:NativaMCH " +
           rt::to_text(r.settings.NativaMCH) + " Daca:TpNativa " + r.settings.TpNativa +
           " Lqe:DevIntegrada " + r.settings.DevIntegrada;
  });
  // "SIN MBC": the posting made no movement.
  if (!number.empty() && number != "SIN MBC") {
    const bool ok = kind == "FCT"    ? invoice_paid(r, number)
                    : kind == "CHQT" ? order_paid(r, number)
                    : kind == "MBC"  ? movement_paid(r, number)
                                     : true;
    if (!ok) return false;
  }
  if (r.paid) {
    r.line(" liquidación ya pagada no es posible devolver ");
    return true;
  }
  // The payables of the posting's voucher carry the settlement's affiliate key.
  if (r.posted.IDAFILIADO.empty()) return true;
  db::Table<WDUMRecord> paid;
  const std::string statement =
      "SELECT CNSFCT FROM FCT WHERE FCT.IDAFILIADO = " + FNSQLFMT(r.posted.IDAFILIADO) + " AND " +
      "FCT.ACUM_PAG > 0 ";
  r.traced([&] { return " FCT_PAG FILTRO " + statement; });
  if (!r.sql(paid, statement)) return false;
  if (paid.next()) {
    r.paid = true;
    r.line(" NO ES POSIBLE REVERSAR EL CIERRE CONTABLE PORQUE HAY UNA FACTURA PAGADA VALIDE");
  }
  return true;
}

}  // namespace reversal
