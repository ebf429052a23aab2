// CONSECUTIVO: the reversal's own document number and the keys built from it, and the keys
// the posting stored for the settlement, by which the reversal finds what the posting wrote.
#include <fmt/format.h>

#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/counter_entries.h"
#include "reversal/run_steps.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"
#include "shared/module_globals.h"
#include "suite/siblings/numbering.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {

// Call it after read_posted_keys(): counter_voucher() looks up the headers of the posted vouchers
// to recognise a native posting. When the early return is taken no number is drawn and r.doc is
// not filled here.
bool consecutivo(Run& r) {
  // A natively posted settlement gets its native counter-voucher, which needs the document.
  if (!r.settings.integrated() && counter_voucher(r) != CounterVoucher::Native) return true;
  Document& d = r.doc;
  d.TABLA = "LQE";
  const rt::Date fecha = LQE.FECHACTABLE;
  d.PeridoCtble = std::to_string(rt::year(fecha));
  // A March 2024 date gives 2024, or 202403 when CBT.PERIODOCTBLE is not zero.
  if (CBT.PERIODOCTBLE.value() != 0) d.PeridoCtble += fmt::format("{:02}", rt::month(fecha));
  // The keys below are built from ANO, MES and PERIODO, and checks() sets them only after this
  // call.
  set_periods(r);

  GLO.MODULO = "DEVLQE";
  d.number = OGENCNS("DEVLQE");
  if (d.number <= 0)
    return r.refuse(" No se pudo tomar el consecutivo DEVLQE del empleado " + Run::employee(),
                    " No se pudo tomar el consecutivo DEVLQE del empleado " + Run::employee(),
                    "REVISE");
  const std::string n8 = fmt::format("{:08}", d.number);
  const std::string e = Run::employee();
  const std::string ymd = fmt::format("{:08}", rt::to_yyyymmdd(fecha));
  // For employee 123, date 2024-03-05 and number 42, "1" gives DR123-20240305-00000042 and "2"
  // gives DRM123-240305-00000042, without the century. Any other value gives
  // DP123-20240305-00000042, and only there does the second reference differ: DP123-00000042.
  const std::string reliq = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  if (reliq == "1") {
    d.STRING = "DR" + e + "-" + ymd + "-" + n8;
    d.STRING2 = rt::trim(d.STRING);
  } else if (reliq == "2") {
    d.STRING = "DRM" + e + "-" + ymd.substr(2) + "-" + n8;
    d.STRING2 = rt::trim(d.STRING);
  } else {
    d.STRING = "DP" + e + "-" + ymd + "-" + n8;
    d.STRING2 = "DP" + e + "-" + n8;
  }
  d.DOCTO_REF = rt::trim(d.STRING);
  d.DOCTO_REF2 = rt::trim(d.STRING2);
  // Year and month go in twice, then the period: 2024, 03 and 01 give 20240320240301.
  const std::string k = r.ANO + r.MES + r.ANO + r.MES + r.PERIODO;
  const std::string type = rt::trim(r.voucher_type);
  const std::string company = rt::trim(GLO.CIAUSR.text());
  d.CNSTABLA = rt::cut(k + type + "-" + d.DOCTO_REF, 255);
  d.CNSTABLA2 = rt::cut(k + type + "-" + d.DOCTO_REF2, 40);
  d.IDAFILIADO = rt::cut(company + k + "-" + d.DOCTO_REF, 255);
  d.IDAFILIADO2 = rt::cut(company + k + "-" + d.DOCTO_REF2, 255);
  // Built from the keys already cut above, so DETALLEMCP2 carries at most 40 characters of key
  // after its prefix.
  d.DETALLEMCP = rt::cut("DACD" + d.TABLA + d.CNSTABLA, 80);
  d.DETALLEMCP2 = rt::cut("DACD" + d.TABLA + d.CNSTABLA2, 80);
  r.traced([&] {
    return " CONSECUTIVO DEVLQE " + n8 + " LOC:STRING " + d.STRING + " GLOC:DETALLEMCP " +
           d.DETALLEMCP + " GLOC:IDAFILIADO " + d.IDAFILIADO;
  });
  return true;
}

bool read_posted_keys(Run& r) {
  Posted& p = r.posted;
  // Starts from empty keys, so a settlement without stored rows succeeds with found false and
  // nothing left from the one before.
  p = Posted{};
  db::Table<LQEMOVRecord> mov;
  const std::string statement =
      "SELECT * FROM LQEMOV WHERE LQEMOV.CNSLQE = " + std::to_string(r.cns) +
      " AND LQEMOV.PROCESO = " + FNSQLFMT(posting::kProcess) +
      " AND LQEMOV.CLASE = " + FNSQLFMT("K") + " ORDER BY LQEMOV.CNSMOV";
  if (!r.sql(mov, statement)) return false;
  // Rows come in CNSMOV order: a repeated document, detail or affiliate key keeps its last value,
  // while vouchers accumulate in the order stored.
  while (mov.next()) {
    const std::string name = rt::trim(mov.TABLA.text());
    const std::string value = rt::trim(mov.LLAVE.text());
    p.found = true;
    if (name == posting::kKeyDocument) {
      p.DOCTO_REF = value;
    } else if (name == posting::kKeyDetail) {
      p.DETALLEMCP = value;
    } else if (name == posting::kKeyAffiliate) {
      p.IDAFILIADO = value;
    } else if (name == posting::kKeyVoucher) {
      // The value is type|number|key: "A|12|K9" gives A, 12 and K9. Without a second bar the
      // number runs to the end and the key stays empty; without a first one the whole value is the
      // type.
      PostedVoucher v;
      const size_t a = value.find('|');
      const size_t b = a == std::string::npos ? a : value.find('|', a + 1);
      v.type = value.substr(0, a);
      if (a != std::string::npos) v.number = value.substr(a + 1, b - a - 1);
      if (b != std::string::npos) v.key = value.substr(b + 1);
      p.vouchers.push_back(std::move(v));
    }
  }
  r.traced([&] {
    return " LLAVES DE LA CONTABILIZACION DOCTO_REF " + p.DOCTO_REF + " DETALLEMCP " +
           p.DETALLEMCP + " IDAFILIADO " + p.IDAFILIADO + " COMPROBANTES " +
           std::to_string(p.vouchers.size());
  });
  return true;
}

// Splits the header's accumulation period by position: 20240301 gives 2024, 03 and 01. The globals
// get the same values because crea_cpbte() takes the counter-entry's ANO_N, MES_N and PERIODO_N
// from them.
void set_periods(Run& r) {
  const std::string per = LQE.PER_PRO_ACUM.text();
  r.ANO = rt::sub(per, 1, 4);
  r.MES = rt::sub(per, 5, 2);
  r.PERIODO = rt::sub(per, 7, 2);
  r.glo().ANO = r.ANO;
  r.glo().MES = r.MES;
  r.glo().PRD = r.PERIODO;
}

}  // namespace reversal
