// LLAMA_STORE: the call of the stored procedure CCNIF:StoreMCP for the period in hand
// (settlement/stored_procedure.h).
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "settlement/stored_procedure.h"
#include "shared/module_globals.h"

namespace posting {

// Fourteen values in the order they are handed to call_store. The division's mark is a single
// character and is not trimmed, so it stays one character long even when blank.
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

bool llama_store(Run& r) {
  const std::string name = rt::trim(r.settings.StoreMCP);
  // Without a procedure name there is nothing to call, which counts as success and also skips
  // buscarpcid.
  if (name.empty()) return true;
  settlement::StepContext& ctx = r;
  if (!call_store(ctx, r.settings.Motor, name, store_arguments(r))) return false;
  // Runs only once the stored procedure has succeeded; its failure fails this step too.
  if (!buscarpcid(r)) return false;
  r.traced(" FINALIZO LLAMA_STORE ");
  return true;
}

}  // namespace posting
