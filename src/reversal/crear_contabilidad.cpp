// CREAR_CONTABILIDAD and DES_CONTABILIZA: the counter-entries of a settlement's posting.
//
// They are built from the accounting lines the posting wrote for the settlement (found by
// the document reference it stored, its settlement number and employee), not from today's
// accounting definitions: every posted amount is reversed once, with the same account,
// third party and organisational columns, and nothing else. A posted line already carries
// its amount as a positive value with its sign, so exchanging the sign reverses negative
// settlement lines as well.
#include "platform/rt/text.h"
#include "reversal/counter_entries.h"
#include "settlement/mcptxt.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

std::string number(double v) {
  return rt::to_text(v);
}

bool yes(std::string_view setting) {
  return rt::trim(setting) == "S";
}

// The posting's vouchers were made natively when their headers say so.
bool natively_posted(Run& r) {
  db::Table<MCPRecord> mcp;
  for (const PostedVoucher& v : r.posted.vouchers) {
    mcp.clear();
    mcp.MCPCNS = v.key;
    if (mcp.get(mcp.MCPLLAVE) && rt::trim(mcp.ORIGEN.text()) == "DEFINIT") return true;
  }
  return false;
}

// CREA_CPBTE of the reversal: the counter-entry of the posted line in `posted`.
bool crea_cpbte(Run& r, CounterEntries& c, const MCNRecord& posted) {
  MCN.assign(posted);
  // The definition's voucher type stays when the lines take their definition's.
  if (rt::upper(rt::trim(r.settings.CbteCCULQE)) != "S") MCN.COMPROBANTE = r.voucher_type;
  MCN.DOCTO_REF = r.doc.DOCTO_REF;
  MCN.ANO = r.CPCANO;
  MCN.MES = r.CPCMES;
  MCN.ANO_N = r.glo().ANO.text();
  MCN.MES_N = r.glo().MES.text();
  MCN.PERIODO_N = r.glo().PRD.text();
  MCN.TIPO = rt::trim(posted.TIPO.text()) == "DB" ? "CR" : "DB";
  MCN.ID_WEB = ZEF.ID_WEB.get();
  r.traced([&] {
    return " CREA_CPBTE CUENTA " + MCN.COD_CONTABLE.text() + " CONCEPTO " + MCN.CONCEPTO.text() +
           " VlrCta$ " + number(MCN.VALOR) + " mcn:tipo " + posted.TIPO.text() +
           " loc:COMPROBANTE " + r.voucher_type + " loc:docto_ref " + r.doc.DOCTO_REF;
  });
  r.traced([&] {
    return " Revisar Signo CUENTA " + MCN.COD_CONTABLE.text() + " empleado " + Run::employee() +
           " ccu:concepto " + MCN.CONCEPTO.text() + " mcn:tipo " + MCN.TIPO.text() + " mcn:valor " +
           number(MCN.VALOR) + " loc:docto_ref " + r.doc.DOCTO_REF + " DOCTO_REF " +
           posted.DOCTO_REF.text();
  });
  if (!MCN.add()) {
    r.line(" ERROR AL CREAR MCN " + MCN.error() + " - " + std::to_string(MCN.error_code()) + " - " +
           MCN.driver_error() + " EMPLEADO " + Run::employee() + " CONCEPTO " +
           MCN.CONCEPTO.text() + " CUENTA " + MCN.COD_CONTABLE.text() + " MCN:TIPO " +
           MCN.TIPO.text() + " MCN:VALOR " + number(MCN.VALOR));
    return false;
  }
  r.traced([&] {
    return " CREO EL MCN EMPLEADO " + MCN.EMPLEADO.text() + " MCN:UBICACION " +
           MCN.UBICACION.text() + " CONCEPTO " + MCN.CONCEPTO.text() + " CUENTA " +
           MCN.COD_CONTABLE.text() + " mcn:tipo " + MCN.TIPO.text() + " mcn:valor " +
           number(MCN.VALOR);
  });
  r.traced([&] {
    return " SE CREO COMPROBANTE PARA " + MCN.COD_CONTABLE.text() + " mcn:nrointerno " +
           std::to_string(MCN.NROINTERNO.value()) + " MCN:VALOR " + number(MCN.VALOR);
  });
  ++c.entries;
  if (MCN.VALOR > 0) posting::merge_mcptxt(c.MCPTXT);
  return true;
}

}  // namespace

CounterVoucher counter_voucher(Run& r) {
  const Settings& s = r.settings;
  if (s.NativaMCH != 1) return CounterVoucher::None;
  // The posting's voucher goes instead (VALIDA_CONTA): nothing to counter-post.
  if (yes(s.BorraMCP) && s.integrated() && !rt::trim(r.financial_found).empty())
    return CounterVoucher::None;
  if (natively_posted(r)) return CounterVoucher::Native;
  return s.integrated() ? CounterVoucher::Integrated : CounterVoucher::None;
}

bool crear_contabilidad(Run& r, CounterEntries& c) {
  const Settings& s = r.settings;
  c.MCPTXT.clear();
  c.entries = 0;
  GLO.TREG = 0;
  r.traced([&] {
    return " DES_CONTABILIZA  Daca:BorraMCP " + s.BorraMCP + " CONSECUTIVO " + r.financial_found +
           " DESTINO " + r.destination_found + " Kllg:NativaMCH " + number(s.NativaMCH) +
           " Daca:TpNativa " + s.TpNativa + " Lqe:DevIntegrada " + s.DevIntegrada;
  });
  c.voucher = counter_voucher(r);
  if (c.voucher == CounterVoucher::None) return true;
  r.traced([&] { return " CONTABILIZA LQD " + s.CONTABILIZA; });
  if (rt::trim(r.posted.DOCTO_REF).empty()) {
    r.traced(" CREAR_CONTABILIDAD SIN DOCUMENTO DE LA CONTABILIZACION ");
    return true;
  }
  const std::string statement =
      "SELECT * FROM MCN  WHERE  MCN.CNSLQE = " + std::to_string(LQE.CNS.value()) + " AND " +
      " MCN.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
      " MCN.DOCTO_REF = " + FNSQLFMT(r.posted.DOCTO_REF) + " ORDER BY MCN.NROINTERNO";
  r.traced([&] { return " CREAR_CONTABILIDAD MCN " + statement; });
  db::Table<MCNRecord> posted;
  if (!r.sql(posted, statement)) return false;
  while (posted.next())
    if (!crea_cpbte(r, c, posted)) return false;
  if (posted.error_code() != db::kOk && posted.error_code() != db::kNoRecord)
    return r.failed_call(posted, statement);
  return true;
}

}  // namespace reversal
