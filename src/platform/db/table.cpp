/*
 * Carries out a table object's lookups, ordered walks, inserts, updates, deletes and free SQL on
 * the calling thread's SQLite or PostgreSQL session. Public methods obtain metadata and session
 * through ready(), run statements cached per table object, move values between record buffer and
 * parameters or slots, and leave the outcome in the status. Reading or adding a row also records
 * its stored identity in TableState; put and del later build their condition from that record, not
 * from the buffer. Walks and free SQL share one cursor, and the mode in TableState decides what
 * next() does with it. Errors arrive as exceptions and end up as a status and a false or zero
 * result.
 */
#include "platform/db/table.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/db/cursor.h"
#include "platform/db/literal.h"
#include "platform/db/run.h"
#include "platform/db/table_state.h"
#include "platform/db/timing.h"
#include "platform/rt/text.h"

namespace db {

using detail::Bound;
using detail::CellKind;
using detail::Param;
using detail::Prepared;
using detail::Slot;
using detail::Value;

namespace detail {

// The binds work on the members, since the arguments have been moved from by the time the body
// runs. Parameters and slots are attached before prepare and define_and_bind, which ties them to
// the statement, so both vectors must keep their size from here on; later runs change just the
// values inside.
Prepared::Prepared(Session& session_, std::string text_, std::vector<Param> params_,
                   std::vector<Slot> slots_)
    : session(session_),
      st(session_.sql),
      params(std::move(params_)),
      slots(std::move(slots_)),
      text(std::move(text_)) {
  st.alloc();
  for (Param& p : params) p.bind(st);
  for (Slot& s : slots) s.bind(st);
  st.prepare(text);
  st.define_and_bind();
}

bool Prepared::run() {
  const TimedStatement timed(text);
  session.before_statement();
  // Passing true makes SOCI exchange data as part of the execution, so the first row is already in
  // the slots when this returns.
  const bool got = st.execute(true);
  // The statements built with slots here yield at most one row (LIMIT 1 or a single inserted row),
  // so reading on to the end does not replace what the slots hold. A statement with more rows
  // would have its later rows fetched over the first.
  if (got && !slots.empty())
    while (st.fetch()) {
    }
  return got;
}

// Dates are the one kind that depends on the engine: an integer on SQLite, text otherwise. Kinds
// without a case, such as text and time stamps, are read as text.
CellKind read_kind(const Field& f, Engine engine) {
  switch (f.kind()) {
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
      return CellKind::Int;
    case Kind::Real:
      return CellKind::Real;
    case Kind::Date:
      return engine == Engine::SQLite ? CellKind::Int : CellKind::Text;
    default:
      return CellKind::Text;
  }
}

}  // namespace detail

namespace {

constexpr size_t kFirstChunk = 16;
constexpr size_t kMaxChunk = 1024;

// Zero counts as cleared, so a numeric key field holding 0 looks the same as one never filled. A
// stamp is cleared when both its date and its time are 0.
bool is_cleared(const Field& f) {
  if (f.is_text()) return static_cast<const TextField&>(f).empty();
  if (f.kind() == Kind::Stamp) {
    const auto& s = static_cast<const StampField&>(f);
    return s.date.value() == 0 && s.time.value() == 0;
  }
  return f.number() == 0;
}

}  // namespace

// Helpers that reach the protected members of TableAccess as its friend. Most let exceptions pass
// to the public method that called them; change_row and pass_through catch their own, because they
// also have a guard or a cursor to put in order.
struct TableOps {
  using Builder = std::function<std::unique_ptr<Prepared>(detail::Session&)>;

  // The table's metadata and this thread's session; statements of another session go.
  static TableState& ready(TableAccess& t) {
    TableState& s = *t.state_;
    if (s.meta.table.empty()) s.meta = detail::make_meta(t.buf_);
    auto session = detail::thread_session();
    if (s.session != session) {
      // Cached statements hold a reference to their session, so they are destroyed while the old
      // shared pointer still keeps that session alive. Swapping these two steps could leave them
      // pointing at a session already gone.
      s.prepared.clear();
      s.session = std::move(session);
    }
    return s;
  }

  // The builder runs on a miss alone, so the key has to name everything that can alter the SQL
  // text: operation, key, summed fields, which values are NULL. Metadata and engine need no
  // mention, as the cache belongs to one table and is emptied when the session changes. The
  // reference stays good until then, because the map owns the statements through pointers.
  static Prepared& prepared(TableState& s, const std::string& key, const Builder& build) {
    auto it = s.prepared.find(key);
    if (it == s.prepared.end()) it = s.prepared.emplace(key, build(*s.session)).first;
    return *it->second;
  }

  static void ok(TableAccess& t) {
    detail::set_status(t.status_, kOk);
    t.status_.file = t.buf_.table();
  }
  static void fail(TableAccess& t, int code, std::string_view statement = {}) {
    detail::set_status(t.status_, code, statement);
    t.status_.file = t.buf_.table();
  }
  static void fail(TableAccess& t, const std::exception& e, std::string_view statement) {
    TableState& s = *t.state_;
    // The session pointer is null here if ready() threw before a first session was stored.
    detail::set_failure(t.status_, e, statement, s.session.get());
    t.status_.file = t.buf_.table();
  }

  // A value neither engine can keep as it is (a NUL, bytes that are not UTF-8, an infinite
  // amount) refuses the write on both alike, before anything is sent.
  static void check_values(const TableState& s) {
    for (const Field* f : s.meta.fields)
      if (auto problem = value_problem(*f)) throw std::runtime_error(*problem);
  }

  // Takes the identity from the buffer, so it must run once the buffer holds the row exactly as
  // the database has it: after a fill, after returned values are applied, or after a successful
  // write. Without an identity the whole row stands in for it.
  static void capture_row(TableAccess& t) {
    TableState& s = *t.state_;
    s.row_id.clear();
    if (s.meta.identity.empty()) {
      for (const Field* f : s.meta.fields) s.row_id.push_back(detail::stored_value(*f));
    } else {
      for (int i : s.meta.identity) s.row_id.push_back(detail::stored_value(*s.meta.fields[i]));
    }
    capture_unique(s);
    s.have_row = true;
  }

  static void capture_unique(TableState& s) {
    // Position k here belongs to unique_fields[k]; unique_key_changed compares the two lists by
    // that position.
    s.unique_read.clear();
    for (int i : s.meta.unique_fields)
      s.unique_read.push_back(detail::stored_value(*s.meta.fields[i]));
  }

  // Whether the buffer changes a value of a unique key of the row last read.
  static bool unique_key_changed(const TableState& s) {
    for (size_t k = 0; k < s.meta.unique_fields.size(); ++k) {
      const detail::Value now = detail::stored_value(*s.meta.fields[s.meta.unique_fields[k]]);
      const detail::Value& read = s.unique_read[k];
      if (now.kind != read.kind || now.i != read.i || now.d != read.d || now.s != read.s)
        return true;
    }
    return false;
  }

  // Condition on the row last read, with a parameter for every value that is not NULL.
  // "A = :p1 AND B IS NULL": the fields (by index) equal to the values, with a parameter for
  // every value that is not NULL.
  static std::string match(TableState& s, const std::vector<int>& fields,
                           const std::vector<Value>& values, std::vector<Param>& params, int& n) {
    // The counter n comes from the caller and moves on for non-NULL values alone. With n = 3 and
    // values (5, NULL, 8) for A, B, C the result is "A = :p4 AND B IS NULL AND C = :p5", and two
    // parameters are appended. No values give an empty condition, which get() replaces by 1=1.
    std::string cond;
    for (size_t k = 0; k < values.size(); ++k) {
      const Field& f = *s.meta.fields[fields[k]];
      if (!cond.empty()) cond += " AND ";
      // In SQL "= NULL" is never true, so a NULL needs its own form and the text depends on which
      // values are NULL.
      if (values[k].null()) {
        cond += fmt::format("{} IS NULL", f.name());
      } else {
        cond += fmt::format("{} = :p{}", f.name(), ++n);
        Param p;
        p.kind = detail::param_kind(f);
        params.push_back(std::move(p));
      }
    }
    return cond;
  }

  static std::string row_condition(TableState& s, std::vector<Param>& params, int& n) {
    const bool by_identity = !s.meta.identity.empty();
    std::vector<int> all;
    if (!by_identity)
      for (size_t i = 0; i < s.meta.fields.size(); ++i) all.push_back(static_cast<int>(i));
    const std::string cond = match(s, by_identity ? s.meta.identity : all, s.row_id, params, n);
    if (by_identity) return cond;
    // No identity: the first row with those values.
    const char* rid = s.session->sqlite() ? "rowid" : "ctid";
    // Several rows may hold identical values when there is no identity. Picking one by the
    // engine's physical row address keeps an update or delete from touching all of them.
    return fmt::format("{0} = (SELECT {0} FROM {1} WHERE {2} LIMIT 1)", rid, s.meta.table, cond);
  }

  // Part of the statement cache key, since match() writes different text for NULLs: (5, NULL, 8)
  // gives "101". Two calls with the same mask can share a statement and differ just in bound
  // values.
  static std::string null_mask(const std::vector<Value>& v) {
    std::string m;
    for (const Value& x : v) m += x.null() ? '0' : '1';
    return m;
  }

  // Must skip NULLs in the same order as match(), or values would land in the wrong parameters.
  // The argument first is the number of parameters that precede the condition.
  static void set_row_params(TableState& s, Prepared& p, size_t first) {
    size_t k = first;
    for (const Value& v : s.row_id)
      if (!v.null()) p.params[k++].set(v);
  }

  // Prepares the position and sends no SELECT; the first next() or previous() does that through
  // fetch_chunk().
  static void start_walk(TableAccess& t, const std::vector<int>& key, bool from_buffer) {
    TableState& s = *t.state_;
    t.cursor_.reset();
    s.mode = TableState::Mode::Walk;
    // Identity fields missing from the key are appended so that no two rows tie in the order. With
    // key {2} and identity {0} the order is {2, 0}. A chunk that ended among rows of equal key
    // could otherwise not be continued without losing or repeating some.
    s.order = key;
    for (int i : s.meta.identity)
      if (std::find(s.order.begin(), s.order.end(), i) == s.order.end()) s.order.push_back(i);
    // Without an identity, ties cannot be told apart, so the walk is read whole instead of being
    // resumed by position.
    s.chunked = !s.meta.identity.empty();
    s.order_cols.clear();
    for (int i : s.order) {
      const Field& f = *s.meta.fields[i];
      s.order_cols.push_back({f.name(), false, detail::nullable(f)});
    }
    s.start.clear();
    if (from_buffer) {
      // A start bound is dropped when the entire key is cleared. With a two-field key, (5, 0)
      // still starts at 5, 0, while (0, 0) starts at the edge. The bound covers the key fields
      // alone, a leading part of the order.
      bool all_clear = true;
      for (int i : key) all_clear = all_clear && is_cleared(*s.meta.fields[i]);
      if (!all_clear)
        for (int i : key) s.start.push_back(detail::bound_of(*s.meta.fields[i]));
    }
    s.backward = false;
    s.have_pos = false;
    s.chunk = 0;
    s.exhausted = false;
  }

  // The order values of the row last handed out (the cursor's current row).
  static void capture_pos(TableAccess& t) {
    // Reads the cursor, not the buffer, because the caller may have changed the buffer since the
    // row was handed out. A field's index serves as its column number, as the walk selects the
    // table's column list.
    TableState& s = *t.state_;
    s.pos.clear();
    for (int i : s.order) {
      s.pos.push_back(detail::bound_of(t.cursor_->cell(static_cast<size_t>(i)), *s.meta.fields[i]));
    }
  }

  static void fetch_chunk(TableAccess& t) {
    TableState& s = *t.state_;
    // The position has to be saved before the cursor is replaced below. When walk() comes here
    // with a cursor, next() has already returned false on it, so cell() must still give the last
    // row at that point.
    if (t.cursor_ && s.have_pos) capture_pos(t);
    // Chunk sizes run 16, 64, 256, 1024 and then stay at 1024, so a short look costs little and a
    // long walk needs few round trips. A limit of 0 means no LIMIT clause.
    const size_t limit = !s.chunked     ? 0
                         : s.chunk == 0 ? kFirstChunk
                                        : std::min(s.chunk * 4, kMaxChunk);
    s.chunk = limit;
    std::string where;
    // After a row was handed out, the condition excludes that row; a start from the buffer
    // includes rows equal to the key values. The last argument makes the difference.
    if (s.have_pos)
      where = detail::keyset_condition(s.order_cols, s.pos, s.backward, false);
    else if (!s.start.empty())
      where = detail::keyset_condition(s.order_cols, s.start, s.backward, true);
    std::string sql = fmt::format("SELECT {} FROM {}", s.meta.column_list(), s.meta.table);
    if (!where.empty()) sql += " WHERE " + where;
    if (!s.order_cols.empty())
      sql += " ORDER BY " + detail::order_by(s.order_cols, s.backward, s.session->engine);
    if (limit) sql += fmt::format(" LIMIT {}", limit);
    t.cursor_.reset();
    // Stored before the query is sent, so that next() and previous() can name this statement if it
    // fails.
    s.chunk_sql = sql;
    t.cursor_ = std::make_unique<Cursor>(s.session, sql, -1, true);
    // Fewer rows than asked for means the end was reached. Exactly 16 rows for a limit of 16
    // proves nothing, so another chunk is read, and an empty one then ends the walk.
    s.exhausted = !s.chunked || t.cursor_->store().rows() < limit;
  }

  static bool walk(TableAccess& t, bool forward) {
    TableState& s = *t.state_;
    if (s.mode == TableState::Mode::Sql) {
      // A free SQL result goes forward only; previous() is refused without disturbing the cursor,
      // so next() can still carry on.
      if (!forward) {
        fail(t, kNoRecord);
        return false;
      }
      return sql_next(t);
    }
    if (s.mode != TableState::Mode::Walk) {
      fail(t, kNoRecord);
      return false;
    }
    ready(t);
    // The two flags are opposites, so being equal means the direction changed. A first previous()
    // after set() also compares equal, but there is no cursor yet and nothing to turn. Having
    // handed out 10, 20, 30, a turn continues with keys below 30 in descending order and gives 20,
    // starting again from the smallest chunk size.
    if (forward == s.backward && t.cursor_) {
      // Turning round: continue from the row last handed out, the other way.
      if (s.have_pos) capture_pos(t);
      t.cursor_.reset();
      s.exhausted = false;
      s.chunk = 0;
    }
    s.backward = !forward;
    // Goes round at most until a chunk yields a row or comes back short; an empty chunk always
    // marks the walk exhausted, so the loop ends.
    for (;;) {
      if (t.cursor_ && t.cursor_->next()) {
        // The buffer is filled first because capture_row() reads the identity from it.
        t.cursor_->fill(s.meta.fields.data(), s.meta.fields.size());
        s.have_pos = true;
        capture_row(t);
        ok(t);
        return true;
      }
      if (s.exhausted) {
        fail(t, kNoRecord);
        return false;
      }
      fetch_chunk(t);
    }
  }

  static bool sql_next(TableAccess& t) {
    TableState& s = *t.state_;
    if (!t.cursor_ || !t.cursor_->next()) {
      // Leaving Sql mode makes further calls to next() report kNoRecord. The last row read stays
      // recorded, so put() and del() can still act on it after the end.
      t.cursor_.reset();
      s.mode = TableState::Mode::None;
      fail(t, kNoRecord);
      return false;
    }
    t.cursor_->fill(s.meta.fields.data(), s.meta.fields.size());
    // Without the identity in the result, the earlier recorded row is dropped; otherwise put() or
    // del() would change a row other than the one in the buffer.
    if (s.sql_has_identity)
      capture_row(t);
    else
      s.have_row = false;
    ok(t);
    return true;
  }

  // put and del: one statement on the row last read; a row that is gone is kNoRecord. In a
  // PostgreSQL transaction a statement that may collide with another row's unique key runs
  // behind the guard, so that its failure undoes only itself. One that cannot (a delete, a
  // put that keeps the unique keys) goes without: the round trip of a savepoint each time
  // would buy nothing, and should the engine fail it anyway, the transaction is lost and its
  // commit says so.
  template <class Build, class Bind>
  static bool change_row(TableAccess& t, const char* kind, bool may_collide, const Build& build,
                         const Bind& bind) {
    // Declared outside the try block because the handler needs both: the text for the status, and
    // whether a guard was really begun.
    std::string text;
    bool guarded = false;
    try {
      TableState& s = ready(t);
      if (!s.have_row) {
        fail(t, kNoRecord);
        return false;
      }
      // The mask is part of the key because NULLs in the recorded row change the WHERE text; a
      // deletion by a two-part identity without NULLs is cached as "del:11".
      Prepared& p = prepared(s, std::string(kind) + ":" + null_mask(s.row_id),
                             [&](detail::Session& session) { return build(s, session); });
      text = p.text;
      // Binding comes before the guard, since put() checks its values there and may throw; nothing
      // has been sent at that point and there is no guard to undo.
      bind(s, p);
      if (may_collide && s.session->guard_needed()) {
        s.session->guard_begin();
        guarded = true;
      }
      p.run();
      // The statement ran but matched nothing: the row has been deleted since, or the values it is
      // found by have changed.
      if (p.affected() == 0) {
        fail(t, kNoRecord, text);
        return false;
      }
      ok(t);
      return true;
    } catch (const std::exception& e) {
      if (guarded) t.state_->session->guard_fail();
      fail(t, e, text);
      return false;
    }
  }

  // sql(text) and sql(text, args): args null for the text as it stands.
  static bool pass_through(TableAccess& t, std::string_view text, const Args* args);

  // Results fill the buffer by position, so having the identity somewhere in the result is not
  // enough. With ID as field 0, "SELECT ID, NAME" qualifies and "SELECT NAME, ID" does not.
  static bool identity_in_result(TableState& s, const Cursor& c) {
    if (s.meta.identity.empty()) return false;
    for (int i : s.meta.identity)
      if (static_cast<size_t>(i) >= c.bound() ||
          !rt::same_name(c.column_name(static_cast<size_t>(i)), s.meta.fields[i]->name()))
        return false;
    return true;
  }
};

TableAccess::TableAccess(Record& buffer) : buf_(buffer), state_(std::make_unique<TableState>()) {}

// Defined here because the header merely declares Cursor and TableState, and deleting them through
// unique_ptr needs their full types.
TableAccess::~TableAccess() = default;

void TableAccess::open() {
  ++opened_;
  TableOps::ok(*this);
}

void TableAccess::close() {
  // Only the close that brings the count to zero drops the cursor and the walk. A close without an
  // open changes nothing and still reports kOk.
  if (opened_ > 0 && --opened_ == 0) {
    cursor_.reset();
    state_->mode = TableState::Mode::None;
  }
  TableOps::ok(*this);
}

void TableAccess::set(const Key& key) {
  try {
    TableState& s = TableOps::ready(*this);
    TableOps::start_walk(*this, s.meta.key_fields(key), true);
    TableOps::ok(*this);
  } catch (const std::exception& e) {
    // An earlier walk must not go on after a failed set(); in this mode next() and previous()
    // report kNoRecord.
    state_->mode = TableState::Mode::None;
    TableOps::fail(*this, e, "");
  }
}

void TableAccess::set() {
  try {
    TableState& s = TableOps::ready(*this);
    // The buffer is ignored, so the walk starts at the edge whatever it holds. A table without
    // identity gets an empty order, hence no ORDER BY.
    TableOps::start_walk(*this, s.meta.identity, false);
    TableOps::ok(*this);
  } catch (const std::exception& e) {
    state_->mode = TableState::Mode::None;
    TableOps::fail(*this, e, "");
  }
}

bool TableAccess::next() {
  try {
    return TableOps::walk(*this, true);
  } catch (const std::exception& e) {
    // Dropping the cursor and marking the end stops a later call from sending the failed statement
    // again: it gets kNoRecord in either direction until a new set() or sql().
    cursor_.reset();
    state_->exhausted = true;
    TableOps::fail(*this, e, state_->chunk_sql);
    return false;
  }
}

bool TableAccess::previous() {
  try {
    // As the first call after set(key), this reads downwards from the key values, included: with
    // rows 10, 20, 30 and 20 in the buffer it gives 20, then 10.
    return TableOps::walk(*this, false);
  } catch (const std::exception& e) {
    cursor_.reset();
    state_->exhausted = true;
    TableOps::fail(*this, e, state_->chunk_sql);
    return false;
  }
}

bool TableAccess::get(const Key& key) {
  std::string text;
  try {
    TableState& s = TableOps::ready(*this);
    const std::vector<int> kf = s.meta.key_fields(key);
    std::vector<Value> values;
    for (int i : kf) values.push_back(detail::stored_value(*s.meta.fields[i]));
    // For a two-field key whose second value is NULL the id ends in ":10". The builder below may
    // capture the values by reference because it runs, if at all, before prepared() returns.
    const std::string id = "get:" + std::string(key.name()) + ":" + TableOps::null_mask(values);
    Prepared& p = TableOps::prepared(s, id, [&](detail::Session& session) {
      std::vector<Param> params;
      int n = 0;
      const std::string cond = TableOps::match(s, kf, values, params, n);
      // Ordering by identity makes the choice repeatable when several rows match a key that is not
      // unique: the first in identity order is taken.
      std::string order;
      for (int i : s.meta.identity)
        order += (order.empty() ? "" : ", ") + std::string(s.meta.fields[i]->name());
      std::vector<Slot> slots(s.meta.fields.size());
      for (size_t i = 0; i < slots.size(); ++i)
        slots[i].as = detail::read_kind(*s.meta.fields[i], session.engine);
      return std::make_unique<Prepared>(
          session,
          fmt::format("SELECT {} FROM {} WHERE {}{} LIMIT 1", s.meta.column_list(), s.meta.table,
                      cond.empty() ? "1=1" : cond, order.empty() ? "" : " ORDER BY " + order),
          std::move(params), std::move(slots));
    });
    text = p.text;
    size_t k = 0;
    for (const Value& v : values)
      if (!v.null()) p.params[k++].set(v);
    // Slots are applied to the buffer after this test, so a miss leaves it alone. The row recorded
    // for put() and del() also remains the one read before.
    if (!p.run()) {
      TableOps::fail(*this, kNotFound);
      return false;
    }
    for (size_t i = 0; i < p.slots.size(); ++i) detail::apply(p.slots[i].view(), *s.meta.fields[i]);
    TableOps::capture_row(*this);
    TableOps::ok(*this);
    return true;
  } catch (const std::exception& e) {
    TableOps::fail(*this, e, text);
    return false;
  }
}

bool TableAccess::get_or_clear(const Key& key) {
  if (get(key)) return true;
  // Reached on an engine error as well as on a miss; the status set by get() tells which.
  buf_.clear();
  return false;
}

bool TableAccess::add() {
  std::string text;
  try {
    TableState& s = TableOps::ready(*this);
    TableOps::check_values(s);
    Prepared& p = TableOps::prepared(s, "add", [&](detail::Session& session) {
      std::vector<Param> params;
      std::string cols, vals;
      int n = 0;
      for (size_t i = 0; i < s.meta.fields.size(); ++i) {
        // The database assigns the autonumber, so the column is left out here, and the binding
        // loop after the build must skip the same field to stay in step with the :p numbers.
        if (static_cast<int>(i) == s.meta.autonum) continue;
        const Field& f = *s.meta.fields[i];
        if (!cols.empty()) {
          cols += ", ";
          vals += ", ";
        }
        cols += f.name();
        vals += fmt::format(":p{}", ++n);
        Param prm;
        prm.kind = detail::param_kind(f);
        params.push_back(std::move(prm));
      }
      // With the autonumber as sole field there are no columns to list, and an empty list would
      // not be valid SQL.
      std::string sql =
          cols.empty() ? fmt::format("INSERT INTO {} DEFAULT VALUES", s.meta.table)
                       : fmt::format("INSERT INTO {} ({}) VALUES ({})", s.meta.table, cols, vals);
      // A duplicate on PostgreSQL inserts nothing instead of failing, which would end an
      // open transaction.
      if (session.pg()) sql += " ON CONFLICT DO NOTHING";
      std::vector<Slot> slots;
      // SQLite gives the row number through the connection; RETURNING there would gather
      // each insert's result in a temporary table of its own.
      if (s.meta.autonum >= 0 && !session.sqlite()) {
        sql += fmt::format(" RETURNING {}", s.meta.fields[s.meta.autonum]->name());
        slots.resize(1);
        slots[0].as = CellKind::Int;
      }
      return std::make_unique<Prepared>(session, sql, std::move(params), std::move(slots));
    });
    text = p.text;
    size_t k = 0;
    for (size_t i = 0; i < s.meta.fields.size(); ++i)
      if (static_cast<int>(i) != s.meta.autonum) p.params[k++].set(*s.meta.fields[i]);
    const bool got = p.run();
    // The new number and a duplicate show differently per engine. SQLite throws on a duplicate, so
    // reaching this point means the row is in and its number can be asked for. On PostgreSQL a
    // duplicate is no error: it shows as no returned row with an autonumber, and as zero affected
    // rows without one.
    if (s.meta.autonum >= 0 && s.session->sqlite()) {
      detail::CellView id;
      id.kind = CellKind::Int;
      id.i = s.session->last_insert_id();
      detail::apply(id, *s.meta.fields[s.meta.autonum]);
    } else if (s.meta.autonum >= 0) {
      if (!got) {
        TableOps::fail(*this, kDuplicate, text);
        return false;
      }
      detail::apply(p.slots[0].view(), *s.meta.fields[s.meta.autonum]);
    } else if (s.session->pg() && p.affected() == 0) {
      TableOps::fail(*this, kDuplicate, text);
      return false;
    }
    // Comes after the new number is in the buffer, so that put() or del() may follow an add
    // directly.
    TableOps::capture_row(*this);
    TableOps::ok(*this);
    return true;
  } catch (const std::exception& e) {
    TableOps::fail(*this, e, text);
    return false;
  }
}

bool TableAccess::add_or_sum(const Key& key, const std::vector<std::string>& sums, bool& added) {
  std::string text;
  added = false;
  try {
    TableState& s = TableOps::ready(*this);
    TableOps::check_values(s);
    const std::vector<int> kf = s.meta.key_fields(key);
    // ON CONFLICT needs a unique key as its target, and without fields to sum its SET list would
    // be empty.
    if (s.meta.autonum >= 0 || !key.unique() || kf.empty() || sums.empty())
      throw std::logic_error(
          "add_or_sum needs a unique key, fields to sum and a table without autonumber");
    // Summed field names are written into the SQL, so they belong in the id; the same names in
    // another order make a separate statement. NULLs do not matter here, as every field has a
    // parameter.
    std::string id = "add_or_sum:" + std::string(key.name());
    for (const std::string& f : sums) id += ":" + f;
    Prepared& p = TableOps::prepared(s, id, [&](detail::Session& session) {
      std::vector<Param> params;
      std::string cols, vals;
      int n = 0;
      for (const Field* f : s.meta.fields) {
        cols += (cols.empty() ? "" : ", ") + std::string(f->name());
        vals += fmt::format("{}:p{}", vals.empty() ? "" : ", ", ++n);
        Param prm;
        prm.kind = detail::param_kind(*f);
        params.push_back(std::move(prm));
      }
      std::string target, set;
      for (int i : kf)
        target += (target.empty() ? "" : ", ") + std::string(s.meta.fields[i]->name());
      // In the update, "excluded" is the row that could not be inserted. For QTY in table T this
      // gives "QTY = T.QTY + excluded.QTY": 5 stored and 3 in the buffer become 8.
      for (const std::string& f : sums)
        set += fmt::format("{}{} = {}.{} + excluded.{}", set.empty() ? "" : ", ", f, s.meta.table,
                           f, f);
      std::vector<Slot> slots(s.meta.fields.size());
      for (size_t i = 0; i < slots.size(); ++i)
        slots[i].as = detail::read_kind(*s.meta.fields[i], session.engine);
      // PostgreSQL tells an inserted row by its xmax; SQLite through the connection's last
      // inserted row, which an update leaves alone.
      std::string returning = s.meta.column_list();
      if (session.pg()) {
        returning += ", CASE WHEN xmax = 0 THEN 1 ELSE 0 END";
        slots.emplace_back();
        slots.back().as = CellKind::Int;
      }
      return std::make_unique<Prepared>(
          session,
          fmt::format("INSERT INTO {} ({}) VALUES ({}) ON CONFLICT ({}) DO UPDATE SET {} "
                      "RETURNING {}",
                      s.meta.table, cols, vals, target, set, returning),
          std::move(params), std::move(slots));
    });
    text = p.text;
    for (size_t i = 0; i < s.meta.fields.size(); ++i) p.params[i].set(*s.meta.fields[i]);
    // Cleared first, because the connection would otherwise still report the row of an earlier
    // insert and an update would pass for an addition.
    if (s.session->sqlite()) s.session->set_last_insert_id(0);
    if (!p.run()) {
      TableOps::fail(*this, kNoRecord, text);
      return false;
    }
    // Goes by the number of fields, not of slots: on PostgreSQL one more slot at the end holds the
    // inserted flag.
    for (size_t i = 0; i < s.meta.fields.size(); ++i)
      detail::apply(p.slots[i].view(), *s.meta.fields[i]);
    added = s.session->sqlite() ? s.session->last_insert_id() != 0 : p.slots.back().view().i != 0;
    TableOps::capture_row(*this);
    TableOps::ok(*this);
    return true;
  } catch (const std::exception& e) {
    TableOps::fail(*this, e, text);
    return false;
  }
}

bool TableAccess::put() {
  const auto build = [](TableState& s, detail::Session& session) {
    std::vector<Param> params;
    std::string set;
    int n = 0;
    for (size_t i = 0; i < s.meta.fields.size(); ++i) {
      if (static_cast<int>(i) == s.meta.autonum) continue;
      const Field& f = *s.meta.fields[i];
      if (!set.empty()) set += ", ";
      set += fmt::format("{} = :p{}", f.name(), ++n);
      Param prm;
      prm.kind = detail::param_kind(f);
      params.push_back(std::move(prm));
    }
    // The numbering continues from the SET list: three written columns take :p1 to :p3 and the
    // condition starts at :p4. A key identity can thus be changed, since the new value and the
    // recorded old one have separate parameters.
    const std::string cond = TableOps::row_condition(s, params, n);
    return std::make_unique<Prepared>(
        session, fmt::format("UPDATE {} SET {} WHERE {}", s.meta.table, set, cond),
        std::move(params), std::vector<Slot>{});
  };
  const auto bind = [](TableState& s, Prepared& p) {
    // Runs inside change_row's try block, so a refused value becomes an ordinary failure status.
    TableOps::check_values(s);
    size_t k = 0;
    for (size_t i = 0; i < s.meta.fields.size(); ++i)
      if (static_cast<int>(i) != s.meta.autonum) p.params[k++].set(*s.meta.fields[i]);
    TableOps::set_row_params(s, p, k);
  };
  if (!TableOps::change_row(*this, "put", TableOps::unique_key_changed(*state_), build, bind))
    return false;
  // The row number is never written, so the row keeps it; a key identity may have moved.
  if (state_->meta.autonum < 0)
    TableOps::capture_row(*this);
  else
    TableOps::capture_unique(*state_);
  return true;
}

bool TableAccess::del() {
  const auto build = [](TableState& s, detail::Session& session) {
    std::vector<Param> params;
    int n = 0;
    const std::string cond = TableOps::row_condition(s, params, n);
    return std::make_unique<Prepared>(session,
                                      fmt::format("DELETE FROM {} WHERE {}", s.meta.table, cond),
                                      std::move(params), std::vector<Slot>{});
  };
  const auto bind = [](TableState& s, Prepared& p) { TableOps::set_row_params(s, p, 0); };
  if (!TableOps::change_row(*this, "del", false, build, bind)) return false;
  // A second del() then reports kNoRecord. A walk is not affected, as its position is kept apart
  // from the recorded row.
  state_->have_row = false;
  return true;
}

long long TableAccess::records() {
  std::string text;
  try {
    TableState& s = TableOps::ready(*this);
    text = fmt::format("SELECT COUNT(*) FROM {}", s.meta.table);
    // A cursor of its own leaves a walk or SQL result open on this table undisturbed.
    Cursor c(s.session, text, 1, true);
    if (!c.next()) throw std::runtime_error("COUNT sin resultado");
    const detail::CellView v = c.cell(0);
    TableOps::ok(*this);
    // The count may arrive as text; copying it to a string supplies the terminator atoll needs.
    // Since 0 is also the result on failure, the status tells an empty table from an error.
    return v.kind == CellKind::Int ? v.i : std::atoll(std::string(v.s).c_str());
  } catch (const std::exception& e) {
    TableOps::fail(*this, e, text);
    return 0;
  }
}

bool TableAccess::sql(std::string_view text) {
  // Null says the text has no markers; a list of arguments, even an empty one, takes the bound
  // route instead.
  return TableOps::pass_through(*this, text, nullptr);
}

bool TableAccess::sql(std::string_view text, const Args& args) {
  return TableOps::pass_through(*this, text, &args);
}

void TableAccess::long_walk(size_t chunk) {
  // The round trips of 1,000-row chunks cost a walk no more time than 5,000-row ones,
  // and hold a fifth of the memory.
  constexpr size_t kWalkChunk = 1000;
  // Just noted here; the next sql() takes it up.
  state_->walk_chunk = chunk > 0 ? chunk : kWalkChunk;
}

bool TableOps::pass_through(TableAccess& t, std::string_view text, const Args* args) {
  // The previous result is given up before the new statement is tried, so it is gone even if that
  // one fails.
  t.cursor_.reset();
  t.state_->mode = TableState::Mode::None;
  // Taking the value and zeroing it in one step limits the mark to this call, whether it succeeds
  // or not.
  const size_t chunk = std::exchange(t.state_->walk_chunk, 0);
  std::string current(text);
  try {
    TableState& s = ready(t);
    long long rows = 0;
    const int bind = static_cast<int>(s.meta.fields.size());
    t.cursor_ = args ? detail::run_bound(s.session, text, *args, bind, current, &rows, chunk)
                     : detail::run_text(s.session, text, bind, current, &rows, chunk);
    // A statement without a result leaves no cursor and the mode at None, so next() after it
    // reports kNoRecord.
    if (t.cursor_) {
      s.sql_has_identity = identity_in_result(s, *t.cursor_);
      s.mode = TableState::Mode::Sql;
      // A chunk that fails names the statement walked.
      if (chunk) s.chunk_sql = args ? with_values(current, *args) : current;
    }
    detail::set_status(t.status_, kOk, current);
    t.status_.rows = rows;
    t.status_.file = t.buf_.table();
    return true;
  } catch (const std::exception& e) {
    t.cursor_.reset();
    t.state_->mode = TableState::Mode::None;
    fail(t, e, args ? with_values(current, *args) : current);
    return false;
  }
}

}  // namespace db
