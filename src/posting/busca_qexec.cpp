// BUSCA_QEXEC: the stored procedure posts the settlement's own payroll period, the entry of
// the run's period list that its document opened or joined. The periods of the settlements
// before it were posted by them; posting them again would replace their vouchers.
#include <algorithm>

#include "platform/rt/text.h"
#include "posting/financial.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"

namespace posting {

bool busca_qexec(Run& r) {
  r.traced([&] { return " BUSCA_QEXEC RECORDS(QEXEC) " + std::to_string(r.QEXEC.size()); });
  if (r.QEXEC.empty()) return true;
  const std::string tipo = rt::trim(LQE.TIPO_NOM.text()), clase = rt::trim(LQE.CLASE_NOM.text());
  const auto at = std::find_if(r.QEXEC.begin(), r.QEXEC.end(), [&](const QexecEntry& e) {
    return e.TIPO_NOM == tipo && e.CLASE_NOM == clase && e.ANO == r.doc.ANO && e.MES == r.doc.MES &&
           e.PERIODO == r.doc.PERIODO;
  });
  if (at == r.QEXEC.end()) {
    r.line(" BUSCA_QEXEC SIN PERIODO " + tipo + clase + r.doc.ANO + r.doc.MES + r.doc.PERIODO +
           " PARA EL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()));
    return false;
  }
  const QexecEntry& e = *at;
  // The settlement's own values come back after the call.
  const std::string g_tipo = GLO.TIPO_NOM.text(), g_clase = GLO.CLASE_NOM.text(),
                    g_ano = GLO.ANO.text(), g_mes = GLO.MES.text(), g_prd = GLO.PRD.text();
  const Document own = r.doc;
  GLO.TIPO_NOM = e.TIPO_NOM;
  GLO.CLASE_NOM = e.CLASE_NOM;
  GLO.ANO = e.ANO;
  GLO.MES = e.MES;
  GLO.PRD = e.PERIODO;
  r.doc.CPCANO = e.ANO;
  r.doc.CPCMES = e.MES;
  r.doc.DETALLEMCP = rt::trim(e.DETALLEMCP);
  r.doc.DOCTO_REF = rt::trim(e.DOCTO_REF);
  r.doc.DIVISION = rt::trim(e.DIVISION);
  r.traced([&] {
    return " GLO:TIPO_NOM " + e.TIPO_NOM + " GLO:CLASE_NOM " + e.CLASE_NOM + " GLO:ANO " + e.ANO +
           " GLO:MES " + e.MES + " GLO:PRD " + e.PERIODO + " LOC:CPCANO " + e.ANO + " LOC:CPCMES " +
           e.MES + " GLOC:DETALLEMCP " + r.doc.DETALLEMCP + " LOC:DOCTO_REF " + r.doc.DOCTO_REF +
           " LOC:DIVISION" + r.doc.DIVISION;
  });
  const bool ok = llama_store(r);
  GLO.TIPO_NOM = g_tipo;
  GLO.CLASE_NOM = g_clase;
  GLO.ANO = g_ano;
  GLO.MES = g_mes;
  GLO.PRD = g_prd;
  r.doc = own;
  return ok;
}

}  // namespace posting
