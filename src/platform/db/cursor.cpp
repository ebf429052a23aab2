/*
 * Runs a statement and hands its rows out one at a time, from the bound slots while the statement
 * is at hand and from memory once it has been drained. Constructors execute at once and already
 * fetch the first row, which slot_ready_ marks as pending until next() delivers it. When another
 * statement needs the session or the bound statement, drain() moves the unread rows into store_,
 * and next() then serves those. Whichever way reading ends, release() lets the statement go, and a
 * null st_ means nothing more can be fetched.
 */
#include "platform/db/cursor.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "platform/db/bound.h"
#include "platform/db/timing.h"

namespace db {

Cursor::Cursor(std::shared_ptr<detail::Session> session, const std::string& sql, int bind_columns,
               bool all_rows, std::string_view prefix)
    : session_(std::move(session)) {
  const detail::TimedStatement timed(sql);
  // On false run_own() has already released the statement; next() then just reports the end.
  if (!run_own(sql, bind_columns, prefix)) return;
  if (all_rows) {
    read_all();
  } else if (session_->sqlite()) {
    session_->register_live(this);
    live_ = true;
  }
}

Cursor::Cursor(std::shared_ptr<detail::Session> session, std::string name, size_t chunk,
               int bind_columns)
    : session_(std::move(session)),
      server_(std::move(name)),
      fetch_sql_(fmt::format("FETCH {} FROM {}", chunk, server_)),
      chunk_(chunk) {
  try {
    const detail::TimedStatement timed(fetch_sql_);
    // Executing the FETCH has put the chunk's first row in the slots, so the count starts at one.
    if (run_own(fetch_sql_, bind_columns, {})) chunk_rows_ = 1;
  } catch (...) {
    // A constructor that throws gets no destructor call, so the server's cursor has to be closed
    // here.
    release();
    throw;
  }
}

bool Cursor::run_own(const std::string& sql, int bind_columns, std::string_view prefix) {
  session_->before_statement();
  own_ = std::make_unique<soci::statement>(session_->sql);
  st_ = own_.get();
  st_->alloc();
  st_->prepare(prefix.empty() ? sql : std::string(prefix) + sql, soci::details::st_one_time_query);
  auto* be = st_->get_backend();
  ncols_ = static_cast<size_t>(be->prepare_for_describe());
  // With 5 result columns and bind_columns 2, two slots are bound but columns() still says 5; -1
  // binds all 5.
  const size_t nb = bind_columns < 0 ? ncols_ : std::min(ncols_, static_cast<size_t>(bind_columns));
  own_slots_.resize(nb);
  nbound_ = nb;
  own_names_.resize(ncols_);
  for (size_t i = 0; i < ncols_; ++i) {
    soci::data_type type;
    be->describe_column(static_cast<int>(i + 1), type, own_names_[i]);
    if (i < nb) own_slots_[i].as = detail::slot_kind(type);
  }
  for (auto& s : own_slots_) s.bind(*st_);
  st_->define_and_bind();
  slot_ready_ = st_->execute(true);
  affected_ = st_->get_affected_rows();
  // The column count, the names and affected_ stay readable after the release, which is how a
  // statement without rows reports its effect.
  if (nb == 0 || !slot_ready_) {
    slot_ready_ = false;
    release();
    return false;
  }
  return true;
}

Cursor::Cursor(std::shared_ptr<detail::Session> session,
               std::shared_ptr<detail::BoundStatement> bound)
    : session_(std::move(session)), bound_(std::move(bound)) {
  const detail::TimedStatement timed(bound_->text);
  // The earlier reader shares these slots, so its rows must be saved before execute overwrites
  // them. On PostgreSQL it is not registered as live, and before_statement() would not drain it.
  if (bound_->reader) bound_->reader->drain();
  session_->before_statement();
  st_ = &bound_->st;
  slots_ = &bound_->slots;
  names_ = &bound_->names;
  ncols_ = bound_->ncols;
  nbound_ = slots_->size();
  slot_ready_ = st_->execute(true);
  affected_ = st_->get_affected_rows();
  if (nbound_ == 0 || !slot_ready_) {
    slot_ready_ = false;
    release();
    return;
  }
  bound_->reader = this;
  if (session_->sqlite()) {
    session_->register_live(this);
    live_ = true;
  }
}

Cursor::~Cursor() {
  release();
}

// Can be called repeatedly: each part is guarded by state that it clears. The SQLite reset goes
// through st_, which may point into bound_, so it comes before bound_ is dropped.
void Cursor::release() {
  if (!server_.empty()) {
    const std::string close = "CLOSE " + server_;
    // Cleared before the CLOSE is tried, so a later release does not send it again, even after a
    // failure.
    server_.clear();
    try {
      session_->before_statement();
      session_->sql << close;
    } catch (...) {
      // In a transaction the engine gave up, the cursor went with it.
    }
  }
  if (live_) {
    session_->unregister_live(this);
    live_ = false;
  }
  if (bound_) {
    if (bound_->reader == this) bound_->reader = nullptr;
    // A SQLite statement left in the middle of its result would keep its read open.
    if (session_->sqlite())
      sqlite_api::sqlite3_reset(
          static_cast<soci::sqlite3_statement_backend*>(st_->get_backend())->stmt_);
    bound_.reset();
  }
  own_.reset();
  st_ = nullptr;
}

// The order matters: stored rows come first, then the failure that cut the read short, then the
// live statement. The failure is thrown once; the exchange empties broken_, and the call after it
// returns false.
bool Cursor::next() {
  if (next_stored_ < store_.rows()) {
    current_ = next_stored_++;
    on_slots_ = false;
    return true;
  }
  on_slots_ = false;
  if (broken_) std::rethrow_exception(std::exchange(broken_, nullptr));
  if (!st_) return false;
  if (slot_ready_) {
    slot_ready_ = false;
    on_slots_ = true;
    return true;
  }
  bool got;
  try {
    got = fetch_row();
  } catch (...) {
    release();
    throw;
  }
  if (got) {
    on_slots_ = true;
    return true;
  }
  release();
  return false;
}

bool Cursor::fetch_row() {
  if (st_->fetch()) {
    ++chunk_rows_;
    return true;
  }
  // A full chunk: the server may hold more.
  if (server_.empty() || chunk_rows_ < chunk_) return false;
  const detail::TimedStatement timed(fetch_sql_);
  session_->before_statement();
  chunk_rows_ = 0;
  if (!st_->execute(true)) return false;
  chunk_rows_ = 1;
  return true;
}

void Cursor::drain() {
  if (!st_) return;
  // The pending row was fetched before the rest, so it is stored first to keep the result's order.
  if (slot_ready_) {
    store_.add_row(*slots_);
    slot_ready_ = false;
  }
  try {
    while (fetch_row()) store_.add_row(*slots_);
  } catch (...) {
    broken_ = std::current_exception();
  }
  // A row that next() had already handed out is not stored: its values have to be copied before
  // another statement can cause a drain.
  on_slots_ = false;
  release();
}

void Cursor::read_all() {
  drain();
  if (broken_) std::rethrow_exception(std::exchange(broken_, nullptr));
}

detail::CellView Cursor::cell(size_t col) const {
  if (col >= nbound_) return {};
  if (on_slots_) return (*slots_)[col].view();
  return store_.cell(current_, col);
}

void Cursor::fill(Field* const* targets, size_t n) const {
  const size_t k = std::min(n, nbound_);
  if (on_slots_) {
    // The plan is kept for as long as the same array address and count come in, so a caller
    // reusing the array must keep fields of the same kinds in it.
    if (moves_for_ != targets || moves_.size() != k) {
      moves_.assign(k, Move::Convert);
      for (size_t i = 0; i < k; ++i) {
        const Kind fk = targets[i]->kind();
        const detail::CellKind ck = (*slots_)[i].as;
        if (ck == detail::CellKind::Int && fk == Kind::Long) moves_[i] = Move::Long;
        if (ck == detail::CellKind::Real && fk == Kind::Real) moves_[i] = Move::Real;
        if (ck == detail::CellKind::Text && targets[i]->is_text()) moves_[i] = Move::Text;
      }
      moves_for_ = targets;
    }
    for (size_t i = 0; i < k; ++i) {
      const detail::Slot& s = (*slots_)[i];
      Field& f = *targets[i];
      // The direct moves below read the slot's value without looking at its indicator, so nulls
      // take the converting path too.
      if (s.ind == soci::i_null || moves_[i] == Move::Convert) {
        detail::apply(s.view(), f);
        continue;
      }
      switch (moves_[i]) {
        case Move::Long:
          static_cast<LongField&>(f) = s.i;
          break;
        case Move::Real:
          static_cast<RealField&>(f) = s.d;
          break;
        case Move::Text: {
          // "AB  " has its last non-blank at 1 and gives length 2; a text of blanks alone finds
          // none and gives an empty one.
          const size_t end = s.s.find_last_not_of(' ');
          static_cast<TextField&>(f) =
              std::string_view(s.s.data(), end == std::string::npos ? 0 : end + 1);
          break;
        }
        case Move::Convert:
          break;
      }
    }
  } else {
    store_.for_each(current_, k,
                    [&](size_t i, const detail::CellView& c) { detail::apply(c, *targets[i]); });
  }
}

}  // namespace db
