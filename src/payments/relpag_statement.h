#pragma once
// The statements of the payment relations: the settlements of the range and state with one
// row per line (by break with the classification's condition and order, by bank with the
// bank range), and the lines that make their nets, read for all of them at once.
#include <string>
#include <string_view>

#include "documents/documents.h"

namespace payments {

inline constexpr const char* kByBank = "Banco";
inline constexpr const char* kDefined = "Definida";

// A relation's statement in its two parts: the condition after WHERE (on LQE joined to its
// lines) and the ORDER BY.
struct RelationSql {
  std::string where;
  std::string order;
  // "SELECT * FROM LQE, LQD WHERE " the condition and the order: one row per line.
  std::string statement() const;
  // The lines of every settlement the condition selects, for their nets, in one statement
  // (each settlement's lines, not only those a criterion on a line column admits).
  std::string lines() const;
};

// The relation by break. A payment form applies unless a criterion on LQE.FORMAPAGO does.
RelationSql break_sql(const documents::ReportScope& s);
// The relations by bank (both the same). A blank payment form admits every form. The bounds
// are compared clipped: with the branch switch a bound is the bank code (its first 4
// characters) followed by the branch, bank and branch are compared as a pair, and a bound
// without a branch takes every branch of its bank.
RelationSql bank_sql(const documents::ReportScope& s);

// A bank bound: the code as the bank table holds it (4 characters) followed by the branch
// with the branch switch, the code alone otherwise.
std::string bank_bound(std::string_view bank, std::string_view branch, bool with_branch);

}  // namespace payments
