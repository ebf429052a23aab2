// BORRAR_FCT and BORRAR FCTI: the payables invoices the posting made, with their instalments.
#include "reversal/borrar_fct.h"

#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

bool remove_invoices(Run& r, const std::string& condition) {
  db::Table<FCTRecord> fct;
  const std::string statement = "SELECT * FROM FCT WHERE " + condition;
  r.traced([&] { return " BORRAR_FCT FILTRO " + statement; });
  if (!r.sql(fct, statement)) return false;
  while (fct.next()) {
    if (!borrar_fcti(r, fct.CNSFCT.text())) return false;
    if (!fct.del()) return r.failed_call(fct, "FCT " + fct.CNSFCT.text());
  }
  return fct.error_code() == db::kOk || fct.error_code() == db::kNoRecord ||
         r.failed_call(fct, statement);
}

}  // namespace

// The number and the affiliate key name one settlement's payables on their own: the period
// they were posted in is not asked, so that a reversal in a later month still finds them.
bool borrar_fct(Run& r) {
  const std::string number = rt::trim(LQE.CNSFINANCIERO.text());
  if (number.empty()) return true;
  return remove_invoices(r, "FCT.CNSFCT = " + FNSQLFMT(number));
}

bool borrar_fct(Run& r, std::string_view affiliate) {
  const std::string key = rt::trim(affiliate);
  if (key.empty()) return true;
  return remove_invoices(r, "FCT.IDAFILIADO = " + FNSQLFMT(key));
}

bool borrar_fcti(Run& r, std::string_view cnsfct) {
  db::Table<FCTIRecord> fcti;
  const std::string statement = "DELETE FROM FCTI WHERE FCTI.CNSFCT = " + FNSQLFMT(cnsfct);
  r.traced([&] { return " BORRAR FCTI FILTRO  " + statement; });
  return r.sql(fcti, statement);
}

}  // namespace reversal
