#pragma once
// The accounts' parameters as one run reads them: each account's relations to the modules
// (PUC, PUCR), the indices it requires (CUI) and its row in a company's book (CUE). Each is
// read once per run, the first time a voucher asks for it; the parameter tables do not
// change while a run posts.
//
//   AccountLookups accounts;   // one per run
//   add_voucher_line(ctx, accounts, lines, key, text, where);
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "settlement/step_context.h"

namespace posting {

class AccountLookups {
 public:
  struct Relation {
    std::string module;           // PUCR:INDMODULO, trimmed and upper-cased
    std::string pattern;          // PUCR:COMPROBANTE, trimmed: the voucher types it applies to
    std::string imputation;       // trimmed
    std::string imputation_type;  // trimmed
  };
  struct BookAccount {
    bool found = false;
    int withholding = 0;    // the withholding flag
    std::string cptoreten;  // its withholding concept, trimmed
  };

  // The relations of the account of the chart that the text's account names (none when the
  // chart lacks it). False when the statement failed.
  bool relations(settlement::StepContext& ctx, const std::string& account,
                 const std::vector<Relation>*& out);
  // The index names the account requires in the company, joined (account_indices).
  bool indices(settlement::StepContext& ctx, const std::string& company, const std::string& account,
               std::string& joined);
  // The company's account in the book.
  const BookAccount& in_book(const std::string& company, const std::string& account,
                             const std::string& book);

 private:
  std::map<std::string, std::vector<Relation>> relations_;
  std::map<std::tuple<std::string, std::string>, std::string> indices_;
  std::map<std::tuple<std::string, std::string, std::string>, BookAccount> book_;
};

}  // namespace posting
