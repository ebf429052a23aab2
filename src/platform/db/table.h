#pragma once
// Table objects: a record buffer with the run time's table operations on this thread's
// database session. Each thread has its own table objects (thread_local) and session.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/arg.h"
#include "platform/db/catalogue.h"
#include "platform/db/record.h"

namespace db {

// Error codes after a table call, as the run time gives them.
inline constexpr int kOk = 0;
inline constexpr int kNoRecord = 33;     // next/previous past the end, put/del without a row
inline constexpr int kNotFound = 35;     // get found nothing
inline constexpr int kDuplicate = 40;    // add/put would duplicate a unique key
inline constexpr int kNotOpen = 37;      // file table used while closed
inline constexpr int kDriverError = 90;  // the engine refused the call (driver text tells why)
inline constexpr int kFileNotFound = 2;  // file table: no file of that name
inline constexpr int kAccessDenied =
    5;  // file table: the file cannot be created, removed or written

struct Status {
  int code = kOk;
  std::string text;       // the run time's message for the code
  std::string driver;     // the engine's own message, when it gave one
  std::string statement;  // the SQL text of the failed call, for the stop box
  std::string file;       // the table (or file) of the call
  long long rows = 0;     // pass-through and execute(): the rows the last statement changed
};

class Cursor;       // an open result on this thread's session
struct TableState;  // prepared statements and the position of a walk
struct TableOps;

class TableAccess {
 public:
  explicit TableAccess(Record& buffer);
  TableAccess(const TableAccess&) = delete;
  TableAccess& operator=(const TableAccess&) = delete;
  virtual ~TableAccess();

  Record& buffer() { return buf_; }
  const Record& buffer() const { return buf_; }

  void open();  // counted, for the framework's file managers; tables work unopened too
  void close();

  // Positions for next()/previous() in the order of the key, starting at the key values in
  // the buffer (a cleared buffer starts at the beginning, or the end for previous()). Ties
  // go in row-identity order; no date sorts first. Rows are read a chunk at a time, each
  // chunk after the last row handed out, so a walk that changes its table goes on from
  // where it was (a row whose key moves ahead of the walk is met again).
  void set(const Key& key);
  void set();  // natural order (the row identity)
  bool next();
  bool previous();
  // The row whose key fields equal those of the buffer. On failure the buffer is unchanged.
  bool get(const Key& key);
  // The same, but a miss leaves the buffer cleared: nothing of another row stays in it.
  bool get_or_clear(const Key& key);
  bool add();  // the database's row number is handed back into the buffer
  // One statement: adds the buffer's row or, when a row with the same values of the unique
  // key is there, adds the buffer's values of the fields named in sums to that row's (the
  // rest of it stays). The buffer gets the row as it stands after; added tells which of
  // the two happened.
  bool add_or_sum(const Key& key, const std::vector<std::string>& sums, bool& added);
  bool put();  // changes the row last read
  bool del();  // deletes the row last read
  long long records();
  // Pass-through. A statement with a result is walked with next(), which fills the buffer's
  // fields by position (a shorter result fills the leading fields; extra columns are left
  // out). The statement is translated for the engine first (translate.h); a text of several
  // statements runs them in turn (the last one's result is walked). A result stays readable
  // while other statements run, on this table too. When the result carries the row identity
  // in its place (SELECT *), put() and del() act on the row last read.
  bool sql(std::string_view text);
  // The same for one statement with a "?" marker for each value (arg.h): prepared once per
  // shape on the session and run again with each call's values bound, so that no value is
  // written into the text. status().statement: the text as sent; after a failure, with
  // its values written in.
  bool sql(std::string_view text, const Args& args);
  bool sql(std::string_view text, std::initializer_list<Arg> args) { return sql(text, Args(args)); }
  // Marks the next sql() as a long walk: on PostgreSQL a SELECT is then read from a cursor
  // on the server, chunk rows a round trip (0: the layer's own size), rather than whole, so
  // that a result of any size takes little memory here; the cursor is closed at the end of
  // the result, on a failure, when the table sends another statement and when it goes.
  // Everything else is as above. Small statements are better without (one round trip).
  // SQLite steps as ever.
  void long_walk(size_t chunk = 0);

  const Status& status() const { return status_; }
  int error_code() const { return status_.code; }
  const std::string& error() const { return status_.text; }
  const std::string& driver_error() const { return status_.driver; }

 protected:
  friend struct TableOps;
  Record& buf_;
  Status status_;
  std::unique_ptr<Cursor> cursor_;
  std::unique_ptr<TableState> state_;
  int opened_ = 0;
};

template <class R>
class Table : public R, public TableAccess {
 public:
  Table() : R(), TableAccess(static_cast<R&>(*this)) {}
  Table& operator=(const R& r) {
    R::operator=(r);
    return *this;
  }
  void clear() { R::clear(); }
};

}  // namespace db

// In a header:   KLLD_TABLE_DECLARE(ORD)   -> extern thread_local db::Table<ORDRecord> ORD;
// In one .cpp:   KLLD_TABLE_DEFINE(ORD)    -> the object, and the table in the catalogue.
#define KLLD_TABLE_DECLARE(T) extern thread_local ::db::Table<T##Record> T;
#define KLLD_TABLE_DEFINE(T)             \
  thread_local ::db::Table<T##Record> T; \
  static const bool T##_in_catalogue = ::db::catalogue_add<T##Record>();
