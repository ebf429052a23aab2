/*
 * Turns a procedure name and its arguments into a database call, and builds the texts that go with
 * it. call_store is the only function that runs anything: it takes its log text from
 * store_statement but hands the bare name and values to db::call_procedure. pcid_count_statement
 * just returns SQL for its caller to send, and procedure_voucher_lines writes to the voucher file
 * it is given. No state is kept between calls.
 */
#include "settlement/stored_procedure.h"

#include "platform/db/procedures.h"
#include "platform/rt/text.h"
#include "suite/siblings/database_procedures.h"
#include "suite/siblings/sql_literal.h"

namespace posting {

std::string store_statement(std::string_view motor, std::string_view name,
                            const std::vector<std::string>& args) {
  std::string list;
  for (size_t i = 0; i < args.size(); ++i) list += (i ? "," : "") + FNSQLFMT(args[i]);
  const std::string n = rt::trim(name);
  // The setting is compared trimmed and upper-cased, so " mssql " also gives EXEC; an empty or
  // different setting gives CALL.
  if (rt::upper(rt::trim(motor)) == "MSSQL") return "EXEC " + n + " " + list;
  return "CALL " + n + " " + "(" + list + ")";
}

bool call_store(settlement::StepContext& ctx, std::string_view motor, std::string_view name,
                const std::vector<std::string>& args) {
  const std::string n = rt::trim(name);
  const std::string statement = store_statement(motor, n, args);
  ctx.traced([&] { return " EJECUTAR PROCEDIMIENTO  " + statement; });
  const db::Status st = db::call_procedure(n, args);
  if (st.code == db::kOk) return true;
  // The driver's own message is preferred; the general status text is used only when the driver
  // gave none.
  const std::string why = rt::trim(st.driver.empty() ? st.text : st.driver);
  // This line is written with tracing off too and becomes ctx.last_line(), where a caller can find
  // the reason. The traced line after it leaves last_line() alone.
  ctx.line(" Error " + n + " por " + why + " " + statement);
  ctx.traced([&] { return " EJECUTAR PROCEDIMIENTO " + n + " por " + why + " " + statement; });
  return false;
}

std::string pcid_count_statement(std::string_view tipo_nom, std::string_view clase_nom,
                                 std::string_view ano, std::string_view mes, std::string_view prd) {
  return " SELECT COUNT(*) FROM PCID  WHERE  PCID.PROCESO  = " + FNSQLFMT("CCNIIF") + " AND " +
         " PCID.CIERREDE  = " + FNSQLFMT(sib::kPostingProcedure) + " AND " +
         " PCID.TIPO_NOM = " + FNSQLFMT(tipo_nom) + " AND " +
         " PCID.CLASE_NOM = " + FNSQLFMT(clase_nom) + " AND " + " PCID.ANO = " + FNSQLFMT(ano) +
         " AND " + " PCID.MES = " + FNSQLFMT(mes) + " AND " + " PCID.PERIODO = " + FNSQLFMT(prd);
}

bool procedure_voucher_lines(shared::VoucherFile& det, const MCPRecord& mcp,
                             std::string_view nomina, std::string_view periodo) {
  // The chain stops at the first add that fails, so lines written before it stay in the file.
  return det.add(std::string(86, '-')) && det.add("") &&
         det.add("        PARA NOMINA           " + std::string(nomina)) &&
         det.add("        PARA PERIODO          " + std::string(periodo)) &&
         det.add("        SE GENERA COMPROBANTE " + rt::trim(mcp.COMPROBANTE.text())) &&
         det.add("        SE GENERA DOCUMENTO   " + rt::trim(mcp.DOCUMENTO.text())) &&
         det.add("        VALOR DEL DOCUMENTO   " + rt::to_text(mcp.TOTALDEBITO.value())) &&
         det.add("        IMPRIMA INFORMACION DE COMPRONTE CONTABLE ") && det.add("");
}

}  // namespace posting
