/*
 * Turns a position in an ordered read into SQL text: bound_of captures the position's values as
 * literals, keyset_condition selects the rows beyond it, and order_by sorts them. The condition
 * and the order must be built from the same columns and the same backward flag, since both take a
 * column as ascending when desc == backward; a mismatch would skip or repeat rows. NULL counts as
 * the smallest value in both, so NULL cases that SQL comparisons leave unknown are spelled out.
 */
#include "platform/db/keyset.h"

namespace db::detail {
namespace {

// c after v in ascending order: NULL is the smallest value.
std::string greater(const OrderColumn& c, const Bound& v, bool asc, bool or_equal) {
  if (asc) {
    if (v.null) return or_equal ? "1=1" : c.sql + " IS NOT NULL";
    return c.sql + (or_equal ? " >= " : " > ") + v.literal;
  }
  if (v.null) return or_equal ? c.sql + " IS NULL" : "1=0";
  std::string cmp = c.sql + (or_equal ? " <= " : " < ") + v.literal;
  // Going down, NULL rows follow every value, but a comparison such as c < 5 is unknown for them,
  // so they are added explicitly.
  return c.nullable ? "(" + cmp + " OR " + c.sql + " IS NULL)" : cmp;
}

std::string equal(const OrderColumn& c, const Bound& v) {
  return v.null ? c.sql + " IS NULL" : c.sql + " = " + v.literal;
}

}  // namespace

Bound bound_of(const Field& f) {
  std::string lit = literal(f);
  const bool null = lit == "NULL";
  return {std::move(lit), null};
}

Bound bound_of(const CellView& c, const Field& f) {
  return {literal(c, f), c.kind == CellKind::Null};
}

std::string keyset_condition(const std::vector<OrderColumn>& all, const std::vector<Bound>& at,
                             bool backward, bool inclusive) {
  const size_t n = std::min(all.size(), at.size());
  if (n == 0) return inclusive ? "1=1" : "1=0";
  const std::vector<OrderColumn> cols(all.begin(), all.begin() + n);

  // One direction and no NULL in the way: a row-value comparison, which the engines
  // answer from the index.
  const bool asc0 = cols[0].desc == backward;
  bool same = true, any_nullable = false, any_null = false;
  for (size_t i = 0; i < n; ++i) {
    same = same && ((cols[i].desc == backward) == asc0);
    any_nullable = any_nullable || cols[i].nullable;
    any_null = any_null || at[i].null;
  }
  // A descending row comparison would lose NULL rows still to come; ascending, they are already
  // behind the position.
  if (same && !any_null && (asc0 || !any_nullable)) {
    std::string l, r;
    for (size_t i = 0; i < n; ++i) {
      if (i) {
        l += ", ";
        r += ", ";
      }
      l += cols[i].sql;
      r += at[i].literal;
    }
    const char* op = asc0 ? (inclusive ? " >= " : " > ") : (inclusive ? " <= " : " < ");
    if (n == 1) return l + op + r;
    return "(" + l + ")" + op + "(" + r + ")";
  }

  // Otherwise spelled out: (a > x) OR (a = x AND b > y) OR ...
  std::string out;
  std::string prefix;
  for (size_t i = 0; i < n; ++i) {
    const bool asc = cols[i].desc == backward;
    const bool last = i + 1 == n;
    // Only the last term may include equality: from (1, 5), a >= 1 in the first term would readmit
    // (1, 2), which lies before the position.
    std::string term = greater(cols[i], at[i], asc, inclusive && last);
    if (!prefix.empty()) term = prefix + " AND " + term;
    if (!out.empty()) out += " OR ";
    out += "(" + term + ")";
    prefix += (prefix.empty() ? "" : " AND ") + equal(cols[i], at[i]);
  }
  // A bound on the first column lets the index narrow the range.
  const bool asc = cols[0].desc == backward;
  if (!at[0].null && (asc || !cols[0].nullable))
    out = cols[0].sql + (asc ? " >= " : " <= ") + at[0].literal + " AND (" + out + ")";
  return out;
}

std::string order_by(const std::vector<OrderColumn>& cols, bool backward, Engine engine) {
  std::string out;
  for (const OrderColumn& c : cols) {
    if (!out.empty()) out += ", ";
    const bool asc = c.desc == backward;
    out += c.sql + (asc ? " ASC" : " DESC");
    // PostgreSQL sorts NULL as the largest value by default, the reverse of what keyset_condition
    // assumes.
    if (engine == Engine::PostgreSQL && c.nullable) out += asc ? " NULLS FIRST" : " NULLS LAST";
  }
  return out;
}

}  // namespace db::detail
