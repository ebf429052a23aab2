#pragma once
// The rows a run writes, table by table, as the engine counts them: on SQLite the change
// hook of the calling thread's connection (every row inserted, changed or deleted, also by
// a statement that reaches many rows); on PostgreSQL the server's row counters of the
// schema, read before and after. A bench starts the count just before the run and stops
// it just after, on the thread that runs it.
#include <cstdint>
#include <map>
#include <string>

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/rt/text.h"

namespace bench {

struct Counts {
  int64_t inserted = 0, changed = 0, deleted = 0;
  int64_t total() const { return inserted + changed + deleted; }
};

// Per table (upper case), what the run wrote.
struct Writes {
  std::map<std::string, Counts> tables;
  int64_t total() const {
    int64_t n = 0;
    for (const auto& [name, c] : tables) n += c.total();
    return n;
  }
};

class WriteCount {
 public:
  void start() {
    writes_ = {};
    if (db::engine() == db::Engine::SQLite)
      sqlite_api::sqlite3_update_hook(sqlite(), &WriteCount::hook, this);
    else
      before_ = pg_counts();
  }

  Writes stop() {
    if (db::engine() == db::Engine::SQLite) {
      sqlite_api::sqlite3_update_hook(sqlite(), nullptr, nullptr);
      return writes_;
    }
    Writes after = pg_counts();
    for (auto& [name, c] : after.tables) {
      const Counts b = before_.tables[name];
      c = {c.inserted - b.inserted, c.changed - b.changed, c.deleted - b.deleted};
    }
    std::erase_if(after.tables, [](const auto& t) { return t.second.total() == 0; });
    return after;
  }

 private:
  static sqlite_api::sqlite3* sqlite() {
    return static_cast<soci::sqlite3_session_backend*>(db::native_session().get_backend())->conn_;
  }

  static void hook(void* self, int op, const char*, const char* table, sqlite_api::sqlite3_int64) {
    Counts& c = static_cast<WriteCount*>(self)->writes_.tables[rt::upper(table)];
    if (op == SQLITE_INSERT)
      ++c.inserted;
    else if (op == SQLITE_UPDATE)
      ++c.changed;
    else
      ++c.deleted;
  }

  // The server's counters of the schema in use, after this session's pending counts are
  // flushed (they reach the shared counters when the session is next idle).
  static Writes pg_counts() {
    soci::session& sql = db::native_session();
    sql << "SELECT pg_stat_force_next_flush()";
    sql << "SELECT pg_stat_clear_snapshot()";
    Writes w;
    soci::rowset<soci::row> rows =
        (sql.prepare << "SELECT upper(relname), n_tup_ins, n_tup_upd, n_tup_del FROM "
                        "pg_stat_user_tables WHERE schemaname = current_schema()");
    for (const soci::row& r : rows)
      w.tables[r.get<std::string>(0)] = {r.get<long long>(1), r.get<long long>(2),
                                         r.get<long long>(3)};
    return w;
  }

  Writes writes_, before_;
};

}  // namespace bench
