// VALIDA_CONTA: with Daca:BorraMCP 'S' the posting's vouchers (headers MCP and their lines
// MCH) are removed instead of being counter-posted.
#include <vector>

#include "platform/rt/text.h"
#include "reversal/run_steps.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// The posting's vouchers: the keys it stored, else those of its detail key.
bool posted_vouchers(Run& r, std::vector<std::string>& keys) {
  for (const PostedVoucher& v : r.posted.vouchers)
    if (!rt::trim(v.key).empty()) keys.push_back(rt::trim(v.key));
  if (!keys.empty() || r.posted.DETALLEMCP.empty()) return true;
  db::Table<WDUMRecord> found;
  const std::string statement =
      "SELECT MCPCNS FROM MCP WHERE MCP.DETALLE = " + FNSQLFMT(r.posted.DETALLEMCP);
  r.traced([&] { return " BUS_MCP FILTRO " + statement; });
  if (!r.sql(found, statement)) return false;
  while (found.next()) keys.push_back(rt::trim(found.C1.text()));
  return true;
}

}  // namespace

bool valida_conta(Run& r) {
  const Settings& s = r.settings;
  r.traced([&] {
    return " VALIDA_CONTA  Daca:BorraMCP " + s.BorraMCP + " Kllg:NativaMCH " +
           rt::to_text(s.NativaMCH) + " Daca:TpNativa " + s.TpNativa + " Lqe:DevIntegrada " +
           s.DevIntegrada + " LQECNSFINANCIERO " + r.financial_found + " LQE:CNSFINANCIERO " +
           LQE.CNSFINANCIERO.text();
  });
  if (rt::trim(s.BorraMCP) != "S" || !s.integrated()) return true;
  if (rt::trim(r.financial_found).empty()) return true;
  std::vector<std::string> keys;
  if (!posted_vouchers(r, keys)) return false;
  int removed = 0;
  for (const std::string& key : keys) {
    db::Table<MCPRecord> mcp;
    mcp.MCPCNS = key;
    if (!mcp.get(mcp.MCPLLAVE)) continue;
    db::Table<MCHRecord> mch;
    const std::string statement = "DELETE FROM MCH WHERE MCH.MCPCNS = " + FNSQLFMT(key);
    r.traced([&] { return " BORRAR MCH FILTRO  " + statement; });
    if (!r.sql(mch, statement)) return false;
    if (!mcp.del()) return r.failed_call(mcp, "MCP " + key);
    ++removed;
  }
  // Nothing of the posting's to remove: the reversal stands, the line says so.
  if (removed == 0) {
    r.paid = true;
    r.line(
        " NO ES POSIBLE REVERSAR EL CIERRE CONTABLE PORQUE NO SE ENCUENTRA CONTABILIDAD - "
        "REVISE");
  }
  return true;
}

}  // namespace reversal
