/*
 * Opens, joins and closes transactions on the calling thread's session. The session holds the
 * nesting depth and the rollback-only mark, so all scopes on it see the same state. Only the scope
 * that issued BEGIN has outer_ set and sends COMMIT or ROLLBACK; inner ones just change the depth
 * and the mark. done_ lets a scope end once, and a failed constructor sets it too, which keeps
 * commit and rollback away from an empty session_.
 */
#include "platform/db/transaction.h"

#include "platform/db/session.h"

namespace db {

Transaction::Transaction() {
  try {
    session_ = detail::thread_session();
  } catch (const std::exception& e) {
    detail::set_failure(status_, e, "BEGIN", nullptr);
    done_ = true;
    return;
  }
  detail::Session& s = *session_;
  if (s.tx_depth > 0) {
    ++s.tx_depth;
    return;
  }
  const char* begin = s.sqlite() ? "BEGIN IMMEDIATE" : "BEGIN";
  try {
    s.before_statement();
    s.sql << begin;
    s.tx_depth = 1;
    s.tx_rollback_only = false;
    s.savepoint_set = false;
    outer_ = true;
  } catch (const std::exception& e) {
    detail::set_failure(status_, e, begin, &s);
    done_ = true;
    session_.reset();
  }
}

Transaction::~Transaction() {
  if (!done_) rollback();
}

bool in_transaction() {
  try {
    return detail::thread_session()->tx_depth > 0;
  } catch (...) {
    return false;
  }
}

bool Transaction::commit() {
  if (done_) return committed_;
  done_ = true;
  detail::Session& s = *session_;
  if (!outer_) {
    --s.tx_depth;
    // Already false here if an earlier inner scope was rolled back, although the outer scope has
    // yet to end.
    committed_ = !s.tx_rollback_only;
    return committed_;
  }
  s.tx_depth = 0;
  s.savepoint_set = false;
  try {
    s.before_statement();
    if (s.tx_rollback_only || s.transaction_lost()) {
      try {
        s.sql << "ROLLBACK";
      } catch (...) {
      }
      detail::set_status(status_, kDriverError, "COMMIT");
      status_.driver = s.tx_rollback_only ? "transacción anulada por un paso interno"
                                          : "el motor anuló la transacción";
      return false;
    }
    s.in_commit = true;
    s.sql << "COMMIT";
    s.in_commit = false;
    committed_ = true;
    s.checkpoint_if_due();
    return true;
  } catch (const std::exception& e) {
    s.in_commit = false;
    detail::set_failure(status_, e, "COMMIT", &s);
    try {
      if (!s.transaction_lost()) s.sql << "ROLLBACK";
    } catch (...) {
    }
    return false;
  }
}

void Transaction::rollback() {
  if (done_) return;
  done_ = true;
  detail::Session& s = *session_;
  if (!outer_) {
    --s.tx_depth;
    // The engine's transaction stays open; this mark makes the outermost commit send ROLLBACK
    // instead.
    s.tx_rollback_only = true;
    return;
  }
  s.tx_depth = 0;
  s.savepoint_set = false;
  try {
    s.before_statement();
    s.sql << "ROLLBACK";
  } catch (...) {
    // A transaction the engine already gave up needs no rollback.
  }
  detail::set_status(status_, kOk);
}

}  // namespace db
