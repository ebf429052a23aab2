/*
 * Decides which of an accounting line's twelve index values survive, going by names stored in
 * database rows. Each of the two readers builds one upper-cased string of names, and prune()
 * blanks the values whose name is not found in such a string. index_rule() chains the IPFR reader
 * and prune() for a single line. A false return means that a statement failed, and index_rule()
 * then leaves the values as they came.
 */
#include "settlement/analysis_indices.h"

#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace posting {

bool index_named(std::string_view joined, size_t i) {
  // i is not range-checked and must be below 12; prune() meets this by looping over IndexValues,
  // which is as long as kIndexNames.
  return rt::upper(joined).find(rt::upper(kIndexNames[i])) != std::string::npos;
}

void prune(IndexValues& values, std::string_view joined) {
  const std::string kept = rt::upper(rt::trim(joined));
  for (size_t i = 0; i < values.size(); ++i)
    if (kept.empty() || !index_named(kept, i)) values[i].clear();
}

bool account_indices(settlement::StepContext& ctx, std::string_view company,
                     std::string_view account, std::string& joined) {
  joined.clear();
  db::Table<CUIRecord> cui;
  const std::string statement = "SELECT * FROM CUI  WHERE  CUI.COMPANIA = " + FNSQLFMT(company) +
                                " AND " + " CUI.CUENTA = " + FNSQLFMT(account) +
                                " ORDER BY CUI.INDICE";
  if (!ctx.sql(cui, statement)) return false;
  while (cui.next())
    if (!cui.NOMBRE.empty()) joined += rt::upper(rt::trim(cui.NOMBRE.text()));
  return true;
}

bool imputation_indices(settlement::StepContext& ctx, std::string_view company,
                        std::string_view imputation, std::string& joined) {
  joined.clear();
  db::Table<IPFRRecord> ipfr;
  const std::string statement = "SELECT * FROM IPFR  WHERE  IPFR.COMPANIA = " + FNSQLFMT(company) +
                                " AND " + " IPFR.IMPUTACION = " + FNSQLFMT(imputation) +
                                " ORDER BY IPFR.INDICE";
  ctx.traced([&] { return " FILTRADO DEL IPFR " + statement; });
  if (!ctx.sql(ipfr, statement)) return false;
  // The names come from INDICE here, while account_indices() takes them from NOMBRE.
  while (ipfr.next())
    if (!ipfr.INDICE.empty()) joined += rt::upper(rt::trim(ipfr.INDICE.text()));
  ctx.traced([&] { return " loc:indices " + joined; });
  return true;
}

bool index_rule(settlement::StepContext& ctx, std::string_view tp_nativa, std::string_view company,
                std::string_view imputation, IndexValues& values) {
  const std::string kind = rt::upper(rt::trim(tp_nativa));
  // Returning before the query leaves all twelve values untouched for these kinds.
  if (kind == "G" || kind == "X") return true;
  std::string joined;
  if (!imputation_indices(ctx, company, imputation, joined)) return false;
  prune(values, joined);
  return true;
}

}  // namespace posting
