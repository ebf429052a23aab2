// BUSCAR MOV FINANCIERO: the financial document the header names (payables invoice with its
// instalments, bank movement with its lines, or payment order), whatever the settings say now,
// and the payables of the posting's affiliate key.
#include "platform/rt/text.h"
#include "reversal/borrar_fct.h"
#include "reversal/reinstatement.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

bool remove_bank_movement(Run& r, const std::string& number) {
  thread_local db::Table<MBCDRecord> mbcd;
  thread_local db::Table<MBCRecord> mbc;
  const std::string lines = " DELETE FROM MBCD  WHERE  MBCD.CNSMBC = " + FNSQLFMT(number);
  const std::string header = " DELETE FROM MBC  WHERE  MBC.CNSMBC = " + FNSQLFMT(number);
  r.traced([&] { return " BORRANDO MBC " + lines + " " + header; });
  return r.sql(mbcd, lines) && r.sql(mbc, header);
}

bool remove_payment_order(Run& r, const std::string& number) {
  thread_local db::Table<CHQTRecord> chqt;
  const std::string statement = " DELETE CHQT  WHERE  CHQT.CNSCHQT = " + FNSQLFMT(number);
  r.traced([&] { return " BORRANDO CHQT " + statement; });
  return r.sql(chqt, statement);
}

}  // namespace

bool mov_financiero(Run& r) {
  const std::string number = rt::trim(LQE.CNSFINANCIERO.text());
  const std::string destination = rt::upper(rt::trim(LQE.DESTINOFINANCIERO.text()));
  r.traced([&] {
    return " BUSCAR MOV FINANCIERO CONSECUTIVO " + LQE.CNSFINANCIERO.text() + " DESTINO " +
           LQE.DESTINOFINANCIERO.text() + " Kllg:NativaMCH " + rt::to_text(r.settings.NativaMCH) +
           " Daca:TpNativa " + r.settings.TpNativa + " Lqe:DevIntegrada " + r.settings.DevIntegrada;
  });
  // The payment verification refused a settlement whose document was paid.
  if (!number.empty() && number != shared::kSinMovimientoBancario &&
      number != shared::kSinFactura && !destination.empty()) {
    bool ok = true;
    if (destination == shared::kDestinoFactura)
      ok = borrar_fct(r);
    else if (destination == shared::kDestinoMovimientoBancario)
      ok = remove_bank_movement(r, number);
    else if (destination == shared::kDestinoOrdenPago)
      ok = remove_payment_order(r, number);
    else
      r.traced([&] { return " DESTINO FINANCIERO SIN DOCUMENTO " + destination; });
    if (!ok) return false;
    // The records of what the posting made go with it (its rows are gone already).
    shared::Undone done;
    const std::vector<std::string> documents = {FCT.table(), FCTI.table(), MBC.table(),
                                                MBCD.table(), CHQT.table()};
    std::vector<std::string> processes = posting_processes();
    processes.insert(processes.end(), closing_processes().begin(), closing_processes().end());
    if (!undo_tables(r, processes, documents, done, {}, true))
      return r.refuse(" ERROR BORRANDO DOCUMENTO FINANCIERO " + done.error,
                      " ERROR BORRANDO DOCUMENTO FINANCIERO DEL " + Run::employee(), "REVISE");
  }
  if (!r.settings.integrated()) return true;
  return borrar_fct(r, r.posted.IDAFILIADO);
}

}  // namespace reversal
