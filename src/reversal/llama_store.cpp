// LLAMA_STORE of the reversal: the stored procedure posts the counter-entries of the
// settlement as the reversal's voucher, which carries the reversal's detail key. The
// reversal stands only when the procedure recorded its closing and made that voucher:
// a counter-voucher that is not there leaves the settlement as posted.
#include "platform/rt/text.h"
#include "reversal/borrar_fct.h"
#include "reversal/counter_entries.h"
#include "settlement/stored_procedure.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

const char* const kNotMade = " Contabilidad de la Devolución de liquidación No Generada ";

std::vector<std::string> arguments(Run& r) {
  return {rt::trim(GLO.CIAUSR.text()),
          rt::trim(r.glo().TIPO_NOM.text()),
          rt::trim(r.glo().CLASE_NOM.text()),
          rt::trim(r.glo().ANO.text()),
          rt::trim(r.glo().MES.text()),
          rt::trim(r.glo().PRD.text()),
          rt::trim(r.CPCANO),
          rt::trim(r.CPCMES),
          rt::trim(GLO.USUARIO.text()),
          rt::trim(r.voucher_type),
          rt::trim(r.doc.DETALLEMCP),
          rt::trim(r.doc.DOCTO_REF),
          std::string(1, r.division_found),
          rt::trim(r.DIVISION)};
}

// BUSCARPCID: the procedure records the closing of the period it posted.
bool buscarpcid(Run& r) {
  r.traced(" ANTES DE BUSCARPCID ENCONTRO# 0");
  const std::string sql =
      posting::pcid_count_statement(r.glo().TIPO_NOM.text(), r.glo().CLASE_NOM.text(),
                                    r.glo().ANO.text(), r.glo().MES.text(), r.glo().PRD.text());
  r.traced([&] { return " BUSCARPCID FILTRADO " + sql; });
  db::Table<WDUMRecord> wdum;
  if (!r.sql(wdum, sql)) return false;
  const std::string count = wdum.next() ? rt::trim(wdum.C1.text()) : "0";
  const bool found = rt::to_number(count) > 0;
  const std::string flag = found ? "1" : "0";
  r.line(" VALIDAPROC WDUM:C1 " + count + " ENCONTRO# " + flag + " YYY# 0");
  r.traced([&] { return " DESPUES DE BUSCARPCID ENCONTRO# " + flag; });
  r.traced([&] { return " PARA IR VALIDAMCP ENCONTRO# " + flag; });
  return found;
}

// VALIDAMCP: the vouchers with the reversal's detail key, into the voucher file.
bool validamcp(Run& r, bool& made) {
  made = false;
  const std::string sql = "SELECT * FROM MCP WHERE MCP.DETALLE = " + FNSQLFMT(r.doc.DETALLEMCP);
  r.line("------------------" + rt::trim(sql));
  db::Table<MCPRecord> mcp;
  if (!r.sql(mcp, sql)) return false;
  const std::string nomina = rt::trim(r.glo().TIPO_NOM.text()) + rt::trim(r.glo().CLASE_NOM.text());
  const std::string periodo = r.glo().ANO.text() + r.glo().MES.text() + r.glo().PRD.text();
  while (mcp.next()) {
    made = true;
    const std::string type = rt::trim(mcp.COMPROBANTE.text());
    const std::string number = rt::trim(mcp.DOCUMENTO.text());
    if (!posting::procedure_voucher_lines(r.det(), mcp, nomina, periodo)) {
      r.line(r.det().error());
      return false;
    }
    r.traced([&] {
      return " CREAR MCP " + mcp.MCPCNS.text() + " ERROR  mcp:detalle " + mcp.DETALLE.text();
    });
    r.box("PARA LA NOMINA " + nomina + " PERRIODO " + periodo + " DEL COMPROBANTE " + type +
              " GENERANDO DOCUMENTO " + number,
          " CONTINUAR");
  }
  if (mcp.error_code() != db::kOk && mcp.error_code() != db::kNoRecord)
    return r.failed_call(mcp, sql);
  return true;
}

}  // namespace

bool llama_store(Run& r) {
  const std::string name = rt::trim(r.settings.StoreMCP);
  if (name.empty()) return true;
  settlement::StepContext& ctx = r;
  if (!posting::call_store(ctx, r.settings.Motor, name, arguments(r))) return false;
  bool made = false;
  if (buscarpcid(r) && !validamcp(r, made)) return false;
  r.traced([&] { return " LOC:TERMINO " + std::string(made ? "1" : "0"); });
  if (!made) {
    r.line(kNotMade);
    return false;
  }
  r.traced(" FINALIZO LLAMA_STORE ");
  // Payables the procedure made for the reversal's detail key are not the reversal's.
  return borrar_fct(r, r.doc.DETALLEMCP);
}

}  // namespace reversal
