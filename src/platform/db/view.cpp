/*
 * Builds the SELECT for a primary table and its joined lookups, holds one page of rows in memory
 * and copies single rows into the table buffers. join(), set_filter() and set_order() only change
 * ViewState; read_page() turns that state into SQL, and the page methods differ in the bounds,
 * direction and offset they hand it. next() walks the same page the paging methods replace, so
 * mixing the two moves the walk. Joins belong before the first read, because fetch() takes one
 * cell per target from a stored row.
 */
#include "platform/db/view.h"

#include <optional>

#include <fmt/format.h>

#include "platform/db/cursor.h"
#include "platform/db/keyset.h"
#include "platform/db/meta.h"
#include "platform/db/run.h"
#include "platform/rt/text.h"

namespace db {

using detail::Bound;
using detail::OrderColumn;

// Select-list position ties the parts together: targets[i] receives column i, a member's offset
// plus the field index gives the same i, and order and order_refs run in parallel. With a primary
// of 5 fields, the third field of the first lookup is column 5 + 2 = 7. Table and field pointers
// are borrowed, so the tables must outlive the view.
struct ViewState {
  struct Member {
    TableAccess* table;
    detail::Meta meta;
    size_t offset;   // its first column in the select list
    std::string on;  // join condition (empty for the primary)
  };
  std::vector<Member> members;
  std::vector<Field*> targets;  // every buffer field, in select order
  std::string filter;
  struct OrderRef {
    size_t column;  // in the select list
    const Field* field;
  };
  std::vector<OrderColumn> order;  // chosen order, then the primary's identity
  std::vector<OrderRef> order_refs;
  size_t chosen = 0;  // columns of the chosen order (the rest break ties)
  size_t page_size = 50;
  bool keyset = true;  // false for a primary without identity: pages by offset
  long long offset = 0;

  std::unique_ptr<Cursor> page;
  bool page_backward = false;  // rows were read in reverse order
  Status status;

  // Process walk
  bool walking = false;
  // The page row next() fetches next; it equals the page's row count once the page is used up.
  size_t walk_row = 0;

  // Field -> column of the select list.
  std::optional<size_t> column_of(const Field* f) const {
    for (const Member& m : members)
      for (size_t i = 0; i < m.meta.fields.size(); ++i)
        if (m.meta.fields[i] == f) return m.offset + i;
    return std::nullopt;
  }
  const Member* member_of(const Field* f) const {
    for (const Member& m : members)
      for (const Field* x : m.meta.fields)
        if (x == f) return &m;
    return nullptr;
  }
};

namespace {

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

void set_ok(Status& st) {
  st = Status{};
}

// A walk that ran out of rows, unless the read failed; the statement stays for the status.
void end_of_rows(Status& st) {
  if (st.code != kOk) return;
  st.code = kNoRecord;
  st.text = detail::code_text(kNoRecord);
}

// The field must belong to a member, since both lookups are used unchecked. A lookup's column
// counts as nullable whatever its field says, because a LEFT JOIN without a match yields NULL
// there.
void add_order(ViewState& s, const Field* f, bool desc) {
  const ViewState::Member* m = s.member_of(f);
  s.order.push_back({fmt::format("{}.{}", m->meta.table, f->name()), desc,
                     detail::nullable(*f) || m != &s.members[0]});
  s.order_refs.push_back({*s.column_of(f), f});
}

// The chosen order plus the primary's identity columns that are not in it yet.
void finish_order(ViewState& s) {
  const ViewState::Member& p = s.members[0];
  s.chosen = s.order.size();
  // With CUSTOMER alone as the order, a customer whose rows span two pages would have rows
  // skipped; the identity gives each row its own place. A column already chosen keeps its chosen
  // direction, and the added ones ascend.
  for (int i : p.meta.identity) {
    const Field* f = p.meta.fields[i];
    bool have = false;
    for (const auto& r : s.order_refs) have = have || r.field == f;
    if (!have) add_order(s, f, false);
  }
  s.keyset = !p.meta.identity.empty();
}

std::string from_clause(const ViewState& s) {
  std::string out = s.members[0].meta.table;
  for (size_t i = 1; i < s.members.size(); ++i)
    out += fmt::format(" LEFT JOIN {} ON {}", s.members[i].meta.table, s.members[i].on);
  return out;
}

// Bounds come from the stored page and not from the buffers, so a caller that edits a buffer does
// not shift the next page.
std::vector<Bound> bounds_of_row(const ViewState& s, size_t row) {
  std::vector<Bound> out;
  for (const auto& r : s.order_refs)
    out.push_back(detail::bound_of(s.page->store().cell(row, r.column), *r.field));
  return out;
}

}  // namespace

View::View(TableAccess& primary) : s_(std::make_unique<ViewState>()) {
  ViewState::Member m{&primary, detail::make_meta(primary.buffer()), 0, {}};
  s_->members.push_back(std::move(m));
  for (Field* f : s_->members[0].meta.fields) s_->targets.push_back(f);
  // Nothing is chosen yet, so the primary's identity becomes the whole order and chosen stays 0.
  finish_order(*s_);
}

// Defined here because the unique_ptr can delete a ViewState only where the type is complete.
View::~View() = default;

View& View::join(TableAccess& lookup, std::initializer_list<On> on) {
  ViewState& s = *s_;
  ViewState::Member m{&lookup, detail::make_meta(lookup.buffer()), s.targets.size(), {}};
  for (const On& o : on) {
    // The new member is not in the list yet, so the left field can only come from a table joined
    // earlier.
    const ViewState::Member* left = s.member_of(&o.left);
    bool right_ok = false;
    for (const Field* f : m.meta.fields) right_ok = right_ok || f == &o.right;
    // A pair with a foreign field is left out and the other pairs still join. The next read or
    // set_order() replaces this status, so it has to be read straight after join().
    if (!left || !right_ok) {
      detail::set_status(s.status, kDriverError);
      s.status.driver = "campo de unión que no pertenece a la vista";
      continue;
    }
    if (!m.on.empty()) m.on += " AND ";
    m.on +=
        fmt::format("{}.{} = {}.{}", m.meta.table, o.right.name(), left->meta.table, o.left.name());
  }
  // Without a usable pair, a condition that is never true keeps each primary row once with NULL
  // lookup columns, instead of pairing it with every lookup row.
  if (m.on.empty()) m.on = "1=0";
  for (Field* f : m.meta.fields) s.targets.push_back(f);
  s.members.push_back(std::move(m));
  return *this;
}

void View::set_filter(std::string_view condition) {
  // A blank filter trims to empty, which leaves the WHERE out. The text enters the SQL as written,
  // so values inside it must already be proper literals.
  s_->filter = trim(condition);
}
const std::string& View::filter() const {
  return s_->filter;
}

bool View::set_order(const Key& key, bool descending) {
  ViewState& s = *s_;
  const ViewState::Member& p = s.members[0];
  s.order.clear();
  s.order_refs.clear();
  for (int i : p.meta.key_fields(key)) add_order(s, p.meta.fields[i], descending);
  finish_order(s);
  set_ok(s.status);
  return true;
}

bool View::set_order(std::string_view columns) {
  ViewState& s = *s_;
  // The list is parsed in full before the order is touched, so one bad column leaves the old order
  // whole. Empty items are skipped, and a blank list gives the identity order.
  std::vector<std::pair<const Field*, bool>> chosen;
  size_t start = 0;
  while (start <= columns.size()) {
    size_t comma = columns.find(',', start);
    if (comma == std::string_view::npos) comma = columns.size();
    const std::string item = trim(columns.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) continue;
    std::string name = item;
    bool desc = false;
    // "ORD.ORDERED DESC" splits into the name ORD.ORDERED and the direction DESC. Any second word
    // other than ASC or DESC clears the name, so the item is refused below.
    if (const size_t sp = item.find_first_of(" \t"); sp != std::string::npos) {
      name = item.substr(0, sp);
      const std::string dir = trim(item.substr(sp));
      if (rt::same_name(dir, "DESC"))
        desc = true;
      else if (!rt::same_name(dir, "ASC"))
        name.clear();
    }
    const Field* found = nullptr;
    if (!name.empty()) {
      const size_t sep = name.find_first_of(":.");
      for (const ViewState::Member& m : s.members) {
        if (sep != std::string::npos && !rt::same_name(name.substr(0, sep), m.meta.table)) continue;
        // A name without a table prefix is looked up in the primary only; lookup columns need
        // their prefix.
        if (sep == std::string::npos && &m != &s.members[0]) continue;
        if (const Field* f = m.table->buffer().field(name)) found = f;
        if (found) break;
      }
    }
    if (!found) {
      s.status = Status{};
      detail::set_status(s.status, kDriverError);
      s.status.driver = "Columna de orden desconocida: " + item;
      return false;
    }
    chosen.push_back({found, desc});
  }
  s.order.clear();
  s.order_refs.clear();
  for (auto& [f, desc] : chosen) add_order(s, f, desc);
  finish_order(s);
  set_ok(s.status);
  return true;
}

void View::set_page_size(size_t rows) {
  // Zero would ask for LIMIT 0 and make last_page() divide by zero.
  s_->page_size = std::max<size_t>(rows, 1);
}
size_t View::page_size() const {
  return s_->page_size;
}

namespace {

// Reads a page: rows after (or, inclusive, from) the bounds, in the order or backward.
bool read_page(ViewState& s, const std::vector<Bound>* at, bool backward, bool inclusive,
               bool keep_on_empty, long long offset = 0) {
  std::string sql;
  try {
    auto session = detail::thread_session();
    std::string cols;
    for (const auto& m : s.members) {
      if (!cols.empty()) cols += ", ";
      cols += m.meta.column_list(m.meta.table);
    }
    std::string where;
    // The parentheses keep an OR in the filter together. Without them "A OR B AND bound" would let
    // the rows of A through from any page.
    if (!s.filter.empty()) where = "(" + s.filter + ")";
    if (at && s.keyset) {
      const std::string k = detail::keyset_condition(s.order, *at, backward, inclusive);
      where += (where.empty() ? "" : " AND ") + k;
    }
    sql = fmt::format("SELECT {} FROM {}", cols, from_clause(s));
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + detail::order_by(s.order, backward, session->engine);
    sql += fmt::format(" LIMIT {}", s.page_size);
    if (!s.keyset && offset > 0) sql += fmt::format(" OFFSET {}", offset);
    std::string current;
    auto c = detail::run_text(session, sql, -1, current);
    // The whole page is read into memory, so its rows can be counted, reversed and fetched in any
    // order.
    if (c) c->read_all();
    const size_t n = c ? c->store().rows() : 0;
    s.status = Status{};
    s.status.statement = sql;
    // Past either end, the page, its direction and its offset stay as they were, while the status
    // describes the empty read that succeeded.
    if (n == 0 && keep_on_empty && s.page) return false;
    s.page = std::move(c);
    s.page_backward = backward;
    if (!s.keyset) s.offset = offset;
    return n > 0;
  } catch (const std::exception& e) {
    // A failed read drops the page, so rows() gives 0 and a later next_page() starts again from
    // the first page.
    s.page.reset();
    detail::set_failure(s.status, e, sql, nullptr);
    s.status.file = s.members[0].meta.table;
    return false;
  }
}

size_t page_rows(const ViewState& s) {
  return s.page ? s.page->store().rows() : 0;
}

// Store row of page row i (pages read backward hold their rows reversed).
size_t store_row(const ViewState& s, size_t i) {
  // Of three rows read backward, page row 0 is store row 2 and page row 2 is store row 0.
  return s.page_backward ? page_rows(s) - 1 - i : i;
}

}  // namespace

bool View::first_page() {
  return read_page(*s_, nullptr, false, false, false);
}

bool View::last_page() {
  ViewState& s = *s_;
  if (!s.keyset) {
    const long long n = count();
    if (n < 0) return false;
    // With 50 rows a page, 101 rows give 100 / 50 * 50 = 100, a last page of one row; 100 rows
    // give 99 / 50 * 50 = 50, a full one.
    const long long last = n == 0 ? 0 : (n - 1) / static_cast<long long>(s.page_size) * s.page_size;
    return read_page(s, nullptr, false, false, false, last);
  }
  // Reading in reverse without bounds gives the last page_size rows, not the remainder that offset
  // paging shows.
  return read_page(s, nullptr, true, false, false);
}

bool View::next_page() {
  ViewState& s = *s_;
  const size_t n = page_rows(s);
  if (n == 0) return first_page();
  if (!s.keyset)
    return read_page(s, nullptr, false, false, true, s.offset + static_cast<long long>(n));
  const std::vector<Bound> at = bounds_of_row(s, store_row(s, n - 1));
  return read_page(s, &at, false, false, true);
}

bool View::previous_page() {
  ViewState& s = *s_;
  const size_t n = page_rows(s);
  if (n == 0) return last_page();
  if (!s.keyset) {
    if (s.offset == 0) return false;
    return read_page(s, nullptr, false, false, true,
                     std::max<long long>(0, s.offset - static_cast<long long>(s.page_size)));
  }
  const std::vector<Bound> at = bounds_of_row(s, store_row(s, 0));
  return read_page(s, &at, true, false, true);
}

bool View::seek_page() {
  // The chosen order's columns only: the identity of the buffers is no part of a locator.
  const ViewState& s = *s_;
  return seek_page(From::At, s.chosen ? s.chosen : s.order_refs.size());
}

bool View::seek_page(From where, size_t columns) {
  ViewState& s = *s_;
  // Without an identity there is no place to find by value, so the buffers are ignored and the
  // first page is read.
  if (!s.keyset) return first_page();
  std::vector<Bound> at;
  const size_t n = std::min(columns, s.order_refs.size());
  for (size_t i = 0; i < n; ++i) at.push_back(detail::bound_of(*s.order_refs[i].field));
  // Before reads backward without the bound itself, At reads forward including it, and After
  // forward without it. An empty result replaces the page here, unlike in next_page().
  return read_page(s, &at, where == From::Before, where == From::At, false);
}

size_t View::order_columns() const {
  return s_->chosen;
}

size_t View::rows() const {
  return page_rows(*s_);
}

void View::fetch(size_t row) {
  ViewState& s = *s_;
  // A row past the page leaves the buffers untouched.
  if (row >= page_rows(s)) {
    s.status = Status{};
    detail::set_status(s.status, kNoRecord);
    return;
  }
  s.page->store().for_each(
      store_row(s, row), s.targets.size(),
      [&](size_t i, const detail::CellView& c) { detail::apply(c, *s.targets[i]); });
  s.status = Status{};
}

// The joins stay in because the filter may name lookup columns and a lookup with several matches
// adds rows. The current page is not touched, but the status is replaced.
long long View::count() {
  ViewState& s = *s_;
  std::string sql = fmt::format("SELECT COUNT(*) FROM {}", from_clause(s));
  if (!s.filter.empty()) sql += " WHERE (" + s.filter + ")";
  try {
    auto session = detail::thread_session();
    std::string current;
    auto c = detail::run_text(session, sql, 1, current);
    if (!c || !c->next()) throw std::runtime_error("COUNT sin resultado");
    const detail::CellView v = c->cell(0);
    s.status = Status{};
    // A count that does not arrive as an integer is parsed from its text; a failed parse ends in
    // the handler below and returns -1.
    return v.kind == detail::CellKind::Int ? v.i : std::stoll(std::string(v.s));
  } catch (const std::exception& e) {
    detail::set_failure(s.status, e, sql, nullptr);
    s.status.file = s.members[0].meta.table;
    return -1;
  }
}

void View::reset() {
  s_->page.reset();
  s_->walking = false;
  s_->walk_row = 0;
}

bool View::next() {
  ViewState& s = *s_;
  if (!s.walking) {
    // Stays set even when the first page is empty, so only reset() starts the walk again.
    s.walking = true;
    s.walk_row = 0;
    if (!first_page()) {
      end_of_rows(s.status);
      return false;
    }
  } else if (s.walk_row >= page_rows(s)) {
    // A page that is not full is the last one, so 30 rows of 50 end the walk without another
    // query. After a full page only a further read can tell.
    if (page_rows(s) < s.page_size || !next_page()) {
      end_of_rows(s.status);
      return false;
    }
    s.walk_row = 0;
  }
  fetch(s.walk_row++);
  return true;
}

const Status& View::status() const {
  return s_->status;
}

}  // namespace db
