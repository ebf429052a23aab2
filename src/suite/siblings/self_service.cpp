/*
 * Answers two questions about the current user from ZSSV: which condition limits a table, or
 * whether a concept may be shown. A table code takes precedence and its branch returns before the
 * concept is looked at. Both branches share the thread's buffer t, and a failed read restricts the
 * user in either.
 */
#include "suite/siblings/self_service.h"

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/globals.h"
#include "suite/tables/self_service.h"

kllq::SelfServiceAnswer O_VERSELFSV(int, int) {
  thread_local db::Table<ZSSVRecord> t;
  kllq::SelfServiceAnswer out;
  const std::string user = ZEF.USUARIO.text();
  const std::string table = rt::upper(rt::trim(ZEF.SELFSV.ARCHIVO.get()));
  const std::string concept_code = ZEF.SELFSV.CONCEPTO.text();
  if (!table.empty()) {
    // The buffer survives between calls, so it is cleared first; CONCEPTO then stays blank and the
    // key names the table's own row.
    t.clear();
    t.USUARIO = user;
    t.TABLA = table;
    if (t.get(t.ZSSVLLAVE))
      out.condition = rt::trim(t.CONDICION.text());
    else if (t.error_code() != db::kNotFound)
      out.condition = "1 = 0";  // the restriction cannot be read: no rows rather than all
    suite::glo().FILTRO_SELF = out.condition;
    return out;
  }
  if (concept_code.empty()) return out;
  const std::string u = FNSQLFMT(user);
  if (kllq::last_literal_refused()) {
    out.answer = 0;
    return out;
  }
  db::Status st;
  const double listed = db::scalar_number(
      "SELECT COUNT(*) FROM ZSSV WHERE USUARIO = " + u + " AND TABLA = ' ' AND CONCEPTO > ' '",
      &st);
  if (st.code != db::kOk) {
    out.answer = 0;  // the restriction cannot be read: show nothing rather than everything
    return out;
  }
  if (listed == 0) return out;
  t.clear();
  t.USUARIO = user;
  t.CONCEPTO = concept_code;
  // The length test uses the original text, because a shortened code could match another concept.
  out.answer = sib::fits(concept_code, t.CONCEPTO.capacity()) && t.get(t.ZSSVLLAVE) ? 1 : 0;
  return out;
}
