// VALIDAMCP: the vouchers the procedure made carry the period's detail key; each one goes
// into the voucher file and the settlement's vouchers. None: the settlement is not posted.
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "posting/run_steps.h"
#include "settlement/stored_procedure.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace posting {

bool validamcp(Run& r) {
  const std::string statement = "SELECT * FROM MCP WHERE MCP.DETALLE = ?";
  const db::Args args = {r.doc.DETALLEMCP};
  r.line("------------------" + rt::trim(db::with_values(statement, args)));
  db::Table<MCPRecord> mcp;
  if (!r.sql(mcp, statement, args)) return false;
  const std::string nomina = rt::trim(GLO.TIPO_NOM.text()) + rt::trim(GLO.CLASE_NOM.text());
  const std::string periodo = GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text();
  bool termino = false;
  std::string documento, ano, mes;
  while (mcp.next()) {
    termino = true;
    const std::string type = rt::trim(mcp.COMPROBANTE.text());
    const std::string number = rt::trim(mcp.DOCUMENTO.text());
    // A voucher missing from the file is not posted: the settlement fails with it.
    if (!procedure_voucher_lines(r.det(), mcp, nomina, periodo)) {
      r.line(r.det().error());
      return false;
    }
    r.traced([&] {
      return " CREAR MCP " + mcp.MCPCNS.text() + " ERROR  mcp:detalle " + mcp.DETALLE.text();
    });
    documento = number;
    ano = mcp.ANO.text();
    mes = mcp.MES.text();
    r.voucher_document = mcp.DOCUMENTO.text();
    r.voucher_key = mcp.MCPCNS.text();
    r.vouchers.push_back({type, number, rt::trim(mcp.MCPCNS.text())});
    r.box("PARA LA NOMINA " + nomina + " PERRIODO " + periodo + " DEL COMPROBANTE " + type +
              " GENERANDO DOCUMENTO " + number,
          " CONTINUAR");
  }
  if (mcp.error_code() != db::kOk && mcp.error_code() != db::kNoRecord)
    return r.failed_call(mcp, db::with_values(statement, args));
  r.traced([&] { return " LOC:TERMINO " + std::string(termino ? "1" : "0"); });
  if (!termino) {
    r.line(" Exportacion de Nomina No Generada ");
    return false;
  }
  r.traced([&] {
    return " ACTUALIZA LQE RECORDS(QLLQE) 1 LOC:DESTINOFINANC CHQT LOC:DOCUMENTO " + documento +
           " LOC:ANOX " + ano + " LOC:MESX " + mes;
  });
  return actualizar_lqe(r, documento, ano, mes);
}

}  // namespace posting
