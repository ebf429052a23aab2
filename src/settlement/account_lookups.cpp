/*
 * Answers questions about an account from maps kept in the object, going to the database only for
 * a key it has not met. The three lookups share one path: trim the account into a key, return the
 * stored entry if there is one, otherwise read and store it. A failed statement stores nothing, so
 * the next request tries again, whereas an account absent from a book is remembered as absent.
 * Results handed out by pointer or reference point into the maps and last as long as the object.
 */
#include "settlement/account_lookups.h"

#include "platform/rt/text.h"
#include "settlement/analysis_indices.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace posting {

bool AccountLookups::relations(settlement::StepContext& ctx, const std::string& account,
                               const std::vector<Relation>*& out) {
  const std::string name = rt::trim(account);
  if (auto it = relations_.find(name); it != relations_.end()) {
    out = &it->second;
    return true;
  }
  // Local tables are used for the reads, so the shared PUC buffer keeps what the caller had in it.
  db::Table<PUCRecord> puc;
  puc.clear();
  puc.CUENTA = name;
  puc.get_or_clear(puc.PUCLLAVE);
  db::Table<PUCRRecord> pucr;
  const std::string statement =
      " SELECT * FROM PUCR  WHERE  PUCR.CUENTA  = " + FNSQLFMT(puc.CUENTA.text()) + " AND " +
      " PUCR.INDMODULO <> " + FNSQLFMT("NotaCredito") + " ORDER BY PUCR.INDMODULO";
  ctx.traced([&] { return " FILTRADo PUCR " + statement; });
  if (!ctx.sql(pucr, statement)) return false;
  std::vector<Relation> found;
  while (pucr.next())
    found.push_back({rt::upper(rt::trim(pucr.INDMODULO.text())), rt::trim(pucr.COMPROBANTE.text()),
                     rt::trim(pucr.IMPUTACION.text()), rt::trim(pucr.TP_IMPT.text())});
  // Inserting further accounts does not move a std::map entry, so the pointer stays valid across
  // later calls.
  out = &relations_.emplace(name, std::move(found)).first->second;
  return true;
}

bool AccountLookups::indices(settlement::StepContext& ctx, const std::string& company,
                             const std::string& account, std::string& joined) {
  // Only the account is trimmed: the same company with and without trailing blanks would get two
  // entries.
  const auto key = std::make_tuple(company, rt::trim(account));
  if (auto it = indices_.find(key); it != indices_.end()) {
    joined = it->second;
    return true;
  }
  if (!account_indices(ctx, company, account, joined)) return false;
  indices_.emplace(key, joined);
  return true;
}

const AccountLookups::BookAccount& AccountLookups::in_book(const std::string& company,
                                                           const std::string& account,
                                                           const std::string& book) {
  const auto key = std::make_tuple(company, rt::trim(account), rt::trim(book));
  if (auto it = book_.find(key); it != book_.end()) return it->second;
  db::Table<CUERecord> cue;
  cue.clear();
  cue.COMPANIA = company;
  cue.CUENTA = std::get<1>(key);
  cue.LIBRO = std::get<2>(key);
  // Without a CUE row this stays at its defaults, found false and withholding 0, and is stored
  // like that.
  BookAccount a;
  if (cue.get(cue.CUELLAVE)) {
    a.found = true;
    a.withholding = cue.IND_RETENCION.value();
    a.cptoreten = rt::trim(cue.CPTORETEN.text());
  }
  return book_.emplace(key, std::move(a)).first->second;
}

}  // namespace posting
