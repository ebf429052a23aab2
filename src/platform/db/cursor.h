#pragma once
// Internal: one statement run on a session and its result, read row by row.
// PostgreSQL hands the whole result to the client, so other statements may run while it is
// read; a long walk reads a cursor declared on the server instead, a chunk a round trip,
// and other statements run between the chunks. On SQLite the statement keeps stepping until
// another statement of the layer runs on the session; then the rest of the result is read
// into memory first (drain).
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

#include "platform/db/record.h"
#include "platform/db/session.h"
#include "platform/db/value.h"

namespace db {

namespace detail {
struct BoundStatement;
}

class Cursor {
 public:
  // Runs sql (already translated). Reads at most bind_columns leading columns (-1: all).
  // all_rows: reads the whole result now. Throws the engine's errors.
  // prefix: statements sent in the same round trip before it, whose results are not read.
  Cursor(std::shared_ptr<detail::Session> session, const std::string& sql, int bind_columns,
         bool all_rows, std::string_view prefix = {});
  // Runs a bound statement with the values set on it. While the result is being read the
  // statement is this cursor's; run again, it first reads the rest of this one into memory.
  Cursor(std::shared_ptr<detail::Session> session, std::shared_ptr<detail::BoundStatement> bound);
  // PostgreSQL: reads the cursor name, already declared on the server, chunk rows a round
  // trip. The cursor is closed at the end of its result, on a failure and when this goes.
  Cursor(std::shared_ptr<detail::Session> session, std::string name, size_t chunk,
         int bind_columns);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  size_t columns() const { return ncols_; }  // columns of the result (0: no result)
  size_t bound() const { return nbound_; }
  long long affected() const { return affected_; }
  const std::string& column_name(size_t i) const { return (*names_)[i]; }

  // Moves to the next row; false at the end. Throws the engine's errors.
  bool next();
  // Columns of the current row.
  detail::CellView cell(size_t col) const;
  // Copies the current row into fields by position (the shorter of the two counts).
  void fill(Field* const* targets, size_t n) const;

  // Reads what is left of the result into memory and lets the statement go. A read that
  // breaks off keeps what came before it; next() reports the failure after those rows.
  void drain();
  // The same, throwing the failure at once.
  void read_all();

  // Rows held in memory (all of them for a cursor made with all_rows).
  const detail::RowStore& store() const { return store_; }

 private:
  // Prepares and runs sql on own_ with slots for at most bind_columns leading columns;
  // false (and let go) when it gave no row to read.
  bool run_own(const std::string& sql, int bind_columns, std::string_view prefix);
  // The next row into the slots: from the result at hand, then from the server's next chunk.
  bool fetch_row();
  void release();

  std::shared_ptr<detail::Session> session_;
  std::unique_ptr<soci::statement> own_;
  std::shared_ptr<detail::BoundStatement> bound_;
  soci::statement* st_ = nullptr;  // own_ or the bound statement's; null once let go
  std::vector<detail::Slot> own_slots_;
  std::vector<std::string> own_names_;
  std::vector<detail::Slot>* slots_ = &own_slots_;
  const std::vector<std::string>* names_ = &own_names_;
  size_t nbound_ = 0;
  size_t ncols_ = 0;
  long long affected_ = 0;
  bool slot_ready_ = false;  // the slots hold a row next() has not handed out yet
  bool on_slots_ = false;    // the current row is in the slots
  bool live_ = false;        // registered with the session for draining
  detail::RowStore store_;
  std::exception_ptr broken_;  // why the read of the result broke off
  size_t next_stored_ = 0;
  size_t current_ = 0;
  std::string server_;  // the cursor on the server being read (empty: none)
  std::string fetch_sql_;
  size_t chunk_ = 0;
  size_t chunk_rows_ = 0;  // rows of the chunk at hand read into the slots

  // How each bound column goes into its field, worked out at the first fill: most columns
  // need no conversion.
  enum class Move : uint8_t { Convert, Long, Real, Text };
  mutable std::vector<Move> moves_;
  mutable Field* const* moves_for_ = nullptr;
};

}  // namespace db
