#pragma once
// Internal: what a table object keeps between calls.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "platform/db/keyset.h"
#include "platform/db/meta.h"
#include "platform/db/session.h"
#include "platform/db/value.h"

namespace db {

namespace detail {

// A statement prepared once on a session and run many times with new parameter values.
struct Prepared {
  Session& session;
  soci::statement st;
  std::vector<Param> params;
  std::vector<Slot> slots;  // result columns, when it has any
  std::string text;

  Prepared(Session& session, std::string text_, std::vector<Param> params_,
           std::vector<Slot> slots_);
  // Runs it; true when a row came back (read into the slots). Reads the result to its end,
  // so that no SQLite read stays open.
  bool run();
  long long affected() { return st.get_affected_rows(); }
};

// The kind a result column of the field is read as on the engine.
CellKind read_kind(const Field& f, Engine engine);

}  // namespace detail

struct TableState {
  detail::Meta meta;
  std::shared_ptr<detail::Session> session;  // the prepared statements belong to it
  std::map<std::string, std::unique_ptr<detail::Prepared>> prepared;

  // The row last read or added, for put and del: its identity as stored (every column
  // for a table without one).
  bool have_row = false;
  std::vector<detail::Value> row_id;
  // The values of its unique keys' fields (meta.unique_fields) as read: a put that keeps
  // them cannot collide with another row.
  std::vector<detail::Value> unique_read;

  enum class Mode { None, Walk, Sql } mode = Mode::None;

  // A walk in key order, read in chunks that continue after the last row handed out.
  std::vector<int> order;  // key fields, then identity fields not in the key
  std::vector<detail::OrderColumn> order_cols;
  std::vector<detail::Bound> start;  // key values of set(key); empty: from the edge
  bool backward = false;             // direction of the chunk being read
  bool have_pos = false;             // a row of the walk was handed out
  std::vector<detail::Bound> pos;    // its order values
  size_t chunk = 0;
  bool exhausted = false;
  bool chunked = true;    // false for a table without identity: one read
  std::string chunk_sql;  // the statement of the last chunk, for the status

  // Pass-through result: whether its rows carry the identity (so put/del may follow).
  bool sql_has_identity = false;
  // Rows a round trip for the next pass-through, a long walk (0: none).
  size_t walk_chunk = 0;
};

}  // namespace db
