#pragma once
// The rows a run writes, table by table, as the engine counts them: on SQLite the change
// hook of the calling thread's connection (every row inserted, changed or deleted, also by
// a statement that reaches many rows); on PostgreSQL the server's row counters of the
// schema, read before and after. A bench starts the count just before the run and stops
// it just after, on the thread that runs it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// With KLLD_BENCH_STATEMENTS set, SQLite runs also sum the engine's time per statement
// shape (literals as ?) and print the costliest shapes when the count stops.
class WriteCount {
 public:
  void start() {
    writes_ = {};
    shapes_.clear();
    if (db::engine() == db::Engine::SQLite) {
      sqlite_api::sqlite3_update_hook(sqlite(), &WriteCount::hook, this);
      if (std::getenv("KLLD_BENCH_STATEMENTS"))
        sqlite_api::sqlite3_trace_v2(sqlite(), SQLITE_TRACE_PROFILE, &WriteCount::profile, this);
    } else {
      before_ = pg_counts();
    }
  }

  Writes stop() {
    if (db::engine() == db::Engine::SQLite) {
      sqlite_api::sqlite3_update_hook(sqlite(), nullptr, nullptr);
      sqlite_api::sqlite3_trace_v2(sqlite(), 0, nullptr, nullptr);
      print_shapes();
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

  struct Shape {
    int64_t calls = 0, ns = 0;
  };

  static int profile(unsigned, void* self, void* stmt, void* ns) {
    const char* text = sqlite_api::sqlite3_sql(static_cast<sqlite_api::sqlite3_stmt*>(stmt));
    Shape& s = static_cast<WriteCount*>(self)->shapes_[shape(text ? text : "")];
    ++s.calls;
    s.ns += *static_cast<int64_t*>(ns);
    return 0;
  }

  // The statement with its literals as ?, cut to a line's width.
  static std::string shape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < 160; ++i) {
      const char c = text[i];
      if (c == '\'') {
        while (++i < text.size() && text[i] != '\'') {
        }
        out += '?';
      } else if (std::isdigit(static_cast<unsigned char>(c)) &&
                 (out.empty() || !std::isalnum(static_cast<unsigned char>(out.back())))) {
        while (i + 1 < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.'))
          ++i;
        out += '?';
      } else if (!(std::isspace(static_cast<unsigned char>(c)) &&
                   (out.empty() || out.back() == ' '))) {
        out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
      }
    }
    return out;
  }

  void print_shapes() const {
    std::vector<std::pair<std::string, Shape>> list(shapes_.begin(), shapes_.end());
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.second.ns > b.second.ns; });
    for (size_t i = 0; i < list.size() && i < 25; ++i)
      std::fprintf(stderr, "%8.1f ms %7lld  %s\n", list[i].second.ns / 1e6,
                   static_cast<long long>(list[i].second.calls), list[i].first.c_str());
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
  std::map<std::string, Shape> shapes_;
};

}  // namespace bench
