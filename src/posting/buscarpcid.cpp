// BUSCARPCID: the procedure records the closing of the period it posted in PCID; without
// that row it did not post the period.
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "settlement/stored_procedure.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace posting {

bool buscarpcid(Run& r) {
  r.traced(" ANTES DE BUSCARPCID ENCONTRO# 0");
  const std::string statement = pcid_count_statement(
      GLO.TIPO_NOM.text(), GLO.CLASE_NOM.text(), GLO.ANO.text(), GLO.MES.text(), GLO.PRD.text());
  r.traced([&] { return " BUSCARPCID FILTRADO " + statement; });
  if (!r.sql(WDUM, statement)) return false;
  const std::string count = WDUM.next() ? rt::trim(WDUM.C1.text()) : "0";
  const bool found = rt::to_number(count) > 0;
  const std::string flag = found ? "1" : "0";
  r.line(" VALIDAPROC WDUM:C1 " + count + " ENCONTRO# " + flag + " YYY# 0");
  r.traced([&] { return " DESPUES DE BUSCARPCID ENCONTRO# " + flag; });
  r.traced([&] { return " PARA IR VALIDAMCP ENCONTRO# " + flag; });
  if (!found) {
    r.line(" Exportacion de Nomina No Generada ");
    return false;
  }
  return validamcp(r);
}

}  // namespace posting
