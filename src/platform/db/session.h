#pragma once
// Internal: the calling thread's session and the bookkeeping the table layer keeps on it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <soci/soci.h>

#include "platform/db/connection.h"
#include "platform/db/table.h"

namespace db {

class Cursor;

namespace detail {

struct BoundStatement;

class Session {
 public:
  Session(Engine engine, const std::string& connect_string, uint64_t generation);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  soci::session sql;
  const Engine engine;
  const uint64_t generation;

  bool sqlite() const { return engine == Engine::SQLite; }
  bool pg() const { return engine == Engine::PostgreSQL; }

  // Every statement the layer sends first lets go of the SQLite results still being read
  // (they are read into memory): an open read would otherwise keep the write of an
  // autocommit statement from committing and see rows change under it.
  void before_statement();
  void register_live(Cursor* c);
  void unregister_live(Cursor* c);

  // Transactions (transaction.h). depth 0: autocommit.
  int tx_depth = 0;
  bool tx_rollback_only = false;
  bool savepoint_set = false;

  // PostgreSQL aborts a whole transaction on a failed statement. Inside a transaction the
  // statements that may fail (pass-through text, changes) run behind a savepoint, so that a
  // failure undoes only that statement, as the other engines do.
  bool guard_needed() const { return pg() && tx_depth > 0; }
  void guard_begin();
  void guard_fail();
  // The guard as text to send in front of a statement that goes as plain text, in the same
  // round trip; the savepoint counts as set from then on.
  std::string guard_prefix();

  // SQLite: the log's checkpoint is not run inside the commit that fills the log but after
  // it, between transactions, and only once the log holds kCheckpointPages pages (the
  // engine's own threshold is a tenth of that, so the hot pages were copied ten times as
  // often). Autocommit statements still checkpoint as they commit.
  static constexpr int kCheckpointPages = 10000;
  bool in_commit = false;
  int log_pages = 0;  // in the log after the last commit
  // After a transaction's commit: the checkpoint when it is due.
  void checkpoint_if_due();

  // True when the engine gave up the open transaction by itself.
  bool transaction_lost();

  // SQLite: the row number of the last row this session inserted.
  long long last_insert_id();
  void set_last_insert_id(long long id);

  // The engine's code of the last failure on this session, for telling duplicates apart.
  int sqlite_extended_code();

  // Bound pass-through statements prepared on this session, by shape (bound.h): the kinds
  // of the values, the columns read and the translated text. Emptied when it holds
  // kBoundKept, so that texts built with changing values cannot make it grow.
  static constexpr size_t kBoundKept = 256;
  std::unordered_map<std::string, std::shared_ptr<BoundStatement>> bound;

 private:
  std::vector<Cursor*> live_;
};

// The calling thread's session on the current setting; throws Error when there is none or
// it cannot be opened.
std::shared_ptr<Session> thread_session();

// Fills status from a failure of the engine (or any exception) while running statement.
void set_failure(Status& status, const std::exception& e, std::string_view statement,
                 Session* session);
void set_status(Status& status, int code, std::string_view statement = {});
std::string code_text(int code);

// A failure's message as one line, with the password of a connection string masked.
std::string one_line(std::string_view text);
std::string mask_password(std::string_view conn);

}  // namespace detail
}  // namespace db
