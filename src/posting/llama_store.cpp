// LLAMA_STORE: the call of the stored procedure CCNIF:StoreMCP for the period in hand. The
// name comes from a user variable, so only a plain name is called, and the fourteen values
// are bound to the call, never written into its text.
#include "platform/db/procedures.h"
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"

namespace posting {

std::vector<std::string> store_arguments(const Run& r) {
  const Document& d = r.doc;
  return {rt::trim(GLO.CIAUSR.text()),
          rt::trim(GLO.TIPO_NOM.text()),
          rt::trim(GLO.CLASE_NOM.text()),
          rt::trim(GLO.ANO.text()),
          rt::trim(GLO.MES.text()),
          rt::trim(GLO.PRD.text()),
          rt::trim(d.CPCANO),
          rt::trim(d.CPCMES),
          rt::trim(GLO.USUARIO.text()),
          rt::trim(r.voucher_type),
          rt::trim(d.DETALLEMCP),
          rt::trim(d.DOCTO_REF),
          std::string(1, d.division_found),
          rt::trim(d.DIVISION)};
}

std::string store_statement(std::string_view motor, std::string_view name,
                            const std::vector<std::string>& args) {
  std::string list;
  for (size_t i = 0; i < args.size(); ++i) list += (i ? "," : "") + FNSQLFMT(args[i]);
  const std::string n = rt::trim(name);
  if (rt::upper(rt::trim(motor)) == "MSSQL") return "EXEC " + n + " " + list;
  return "CALL " + n + " " + "(" + list + ")";
}

bool llama_store(Run& r) {
  const std::string name = rt::trim(r.settings.StoreMCP);
  if (name.empty()) return true;
  const std::vector<std::string> args = store_arguments(r);
  const std::string statement = store_statement(r.settings.Motor, name, args);
  r.traced([&] { return " EJECUTAR PROCEDIMIENTO  " + statement; });
  const db::Status st = db::call_procedure(name, args);
  if (st.code != db::kOk) {
    const std::string why = rt::trim(st.driver.empty() ? st.text : st.driver);
    r.line(" Error " + name + " por " + why + " " + statement);
    r.traced([&] { return " EJECUTAR PROCEDIMIENTO " + name + " por " + why + " " + statement; });
    return false;
  }
  if (!buscarpcid(r)) return false;
  r.traced(" FINALIZO LLAMA_STORE ");
  return true;
}

}  // namespace posting
