#pragma once
// A transaction on the calling thread's session, rolled back unless committed. Scopes nest:
// an inner scope joins the open transaction; the outermost commit decides. An inner scope
// left without commit marks the whole transaction for rollback, and the outer commit then
// rolls back and reports the failure.
#include <memory>

#include "platform/db/table.h"

namespace db {

namespace detail {
class Session;
}

class Transaction {
 public:
  Transaction();  // begins (SQLite: BEGIN IMMEDIATE, so writers queue at the start)
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // True when the transaction's work is (or, for an inner scope, may still be) committed.
  // False, with status(), when it failed or was rolled back instead; a second call gives
  // the first one's answer.
  bool commit();
  void rollback();

  bool outermost() const { return outer_; }
  const Status& status() const { return status_; }

 private:
  std::shared_ptr<detail::Session> session_;
  bool outer_ = false;
  bool done_ = false;
  bool committed_ = false;
  Status status_;
};

// True while the calling thread has a transaction open.
bool in_transaction();

}  // namespace db
