// CONSECUTIVO and CREA_QEXEC: the settlement's document number and text, the keys built
// from it, and the run's list of posted payroll periods.
#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "posting/document.h"
#include "posting/run_steps.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/numbering.h"
#include "suite/tables.h"

namespace posting {
namespace {

// Keeps r.QEXEC sorted by TIPO_NOM, CLASE_NOM, ANO, MES and PERIODO, with one entry for each
// combination; busca_qexec later looks the settlement's own period up there.
void crea_qexec(Run& r) {
  const Document& d = r.doc;
  r.traced([&] {
    return " CREA_QEXEC LQE:TIPO_NOM " + LQE.TIPO_NOM.text() + " LQE:CLASE_NOM " +
           LQE.CLASE_NOM.text() + " LOC:ANO " + d.ANO + " LOC:MES " + d.MES + " LOC:PERIODO " +
           d.PERIODO + " LOC:STRING " + d.STRING + " GLOC:DETALLEMCP " + d.DETALLEMCP +
           " LQE:DIVISION" + LQE.DIVISION.text();
  });
  QexecEntry e{rt::trim(LQE.TIPO_NOM.text()),
               rt::trim(LQE.CLASE_NOM.text()),
               d.ANO,
               d.MES,
               d.PERIODO,
               rt::trim(d.STRING),
               rt::trim(d.DETALLEMCP),
               rt::trim(LQE.DIVISION.text())};
  const auto key = [](const QexecEntry& q) {
    return std::tie(q.TIPO_NOM, q.CLASE_NOM, q.ANO, q.MES, q.PERIODO);
  };
  auto at =
      std::lower_bound(r.QEXEC.begin(), r.QEXEC.end(), e,
                       [&](const QexecEntry& a, const QexecEntry& b) { return key(a) < key(b); });
  // The search gives the first entry not below the key, so an equal key can only be here. The
  // earlier entry then stays, with the DOCTO_REF and DETALLEMCP of the settlement that created it.
  if (at != r.QEXEC.end() && key(*at) == key(e)) return;
  r.traced([&] {
    return " ADD QEXEC QEXEC:TIPO_NOM " + e.TIPO_NOM + " QEXEC:CLASE_NOM " + e.CLASE_NOM +
           " QEXEC:ANO " + e.ANO + " QEXEC:MES " + e.MES + " QEXEC:PERIODO " + e.PERIODO +
           " QEXEC:DOCTO_REF " + e.DOCTO_REF + " QEXEC:DETALLEMCP " + e.DETALLEMCP +
           " QEXEC:DIVISION " + e.DIVISION;
  });
  // Inserting at the found place keeps the order that the next search relies on. The trace above
  // reads e, so the move comes last.
  r.QEXEC.insert(at, std::move(e));
}

}  // namespace

// Splits PER_PRO_ACUM by position: 20240602 gives ANO 2024, MES 06 and PERIODO 02, copied to GLO
// as well.
void set_periods(Run& r) {
  const std::string per = LQE.PER_PRO_ACUM.text();
  r.doc.ANO = rt::sub(per, 1, 4);
  r.doc.MES = rt::sub(per, 5, 2);
  r.doc.PERIODO = rt::sub(per, 7, 2);
  GLO.ANO = r.doc.ANO;
  GLO.MES = r.doc.MES;
  GLO.PRD = r.doc.PERIODO;
}

bool consecutivo(Run& r) {
  Document& d = r.doc;
  d.TABLA = "LQE";
  r.traced([&] { return " **CONSECUTIVO LOC:STRING " + d.STRING; });
  r.line(" ***CONSECUTIVO LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE));
  const rt::Date fecha = LQE.FECHACTABLE;
  d.PeridoCtble = std::to_string(rt::year(fecha));
  // A non-zero PERIODOCTBLE adds the two-digit month: June 2024 gives 202406 instead of 2024.
  if (CBT.PERIODOCTBLE.value() != 0) d.PeridoCtble += fmt::format("{:02}", rt::month(fecha));
  set_periods(r);
  d.CPCANO = d.ANO;
  d.CPCMES = d.MES;

  const std::string employee = rt::trim(LQE.EMPLEADO.text());
  const std::string ymd = std::to_string(rt::to_yyyymmdd(fecha));
  const std::string reliq = rt::trim(LQE.INDRELIQ.text());
  if (r.scope == "PARTICULAR") {
    GLO.MODULO = "AUTLQE";
    d.number = OGENCNS("AUTLQE");
    // An INDRELIQ of 2 takes a second number, from RMLQE, which replaces the first; GLO.MODULO
    // names the sequence in the message if no number was obtained.
    if (d.number > 0 && reliq == "2") {
      GLO.MODULO = "RMLQE";
      d.number = OGENCNS("RMLQE");
    }
    if (d.number <= 0) {
      r.line(" No se pudo tomar el consecutivo " + GLO.MODULO.text() + " del empleado " + employee);
      return false;
    }
    // For employee 123, number 45 and 30 June 2024: RM123-45240630 with INDRELIQ 2,
    // R123-20240630-45 with 1, P123-20240630-45 otherwise.
    const std::string n = std::to_string(d.number);
    if (reliq == "2")
      d.STRING = "RM" + employee + "-" + n + ymd.substr(2, 2) + ymd.substr(4, 2) + ymd.substr(6, 2);
    else
      d.STRING = (reliq == "1" ? "R" : "P") + employee + "-" + ymd + "-" + n;
  } else {
    // The number is the run's own, so settlements with equal TIPO_NOM, CLASE_NOM and PER_PRO_ACUM
    // get the same text; run number 7 ends it in 00007.
    d.number = r.run_number;
    d.STRING = rt::trim(LQE.TIPO_NOM.text()) + (r.scope == "CLASIFICADO" ? "C" : "G") +
               rt::trim(LQE.CLASE_NOM.text()) + rt::trim(LQE.PER_PRO_ACUM.text()) +
               fmt::format("{:05}", d.number);
  }
  d.STRING = rt::cut(d.STRING, 255);
  d.DOCTO_REF = rt::trim(d.STRING);
  // CPCANO and CPCMES were just set from ANO and MES, so year and month appear twice:
  // 20240620240602 for period 20240602.
  const std::string periods = rt::trim(d.CPCANO) + rt::trim(d.CPCMES) + d.ANO + d.MES + d.PERIODO;
  d.CNSTABLA = rt::cut(periods + rt::trim(r.voucher_type) + "-" + d.DOCTO_REF, 255);
  d.AFILIADO = rt::cut(rt::trim(GLO.CIAUSR.text()) + periods + "-" + d.DOCTO_REF, 255);
  // A Global or Clasificado run shares its document among its settlements, so their payables
  // carry the employee's own key instead: reversing one settlement must find only its own.
  if (r.scope != "PARTICULAR") {
    const std::string own = reliq == "2"   ? "RM" + employee + "-" + ymd.substr(2)
                            : reliq == "1" ? "R" + employee + "-" + ymd
                                           : "P" + employee + "-" + ymd;
    d.AFILIADO = rt::cut(d.TABLA + periods + rt::trim(r.voucher_type) + "-" + own, 255);
  }
  d.DETALLEMCP = rt::cut("LQE" + d.CNSTABLA, 80);
  r.traced([&] {
    return " GLOC:DETALLEMCP " + d.DETALLEMCP + " GLOC:TABLA " + d.TABLA + " GLOC:CNSTABLA " +
           d.CNSTABLA + " LOC:STRING " + d.STRING;
  });
  // Called last because the entry copies STRING and DETALLEMCP, which are complete only now.
  crea_qexec(r);
  r.traced([&] { return " CONSECUTIVO FIN LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE); });
  return true;
}

}  // namespace posting
