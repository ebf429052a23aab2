#pragma once
// Tables kept as text files (the run log, voucher and import files), with the buffer
// interface of the database tables: one line a row, UTF-8. A line holds the record's text
// fields in order, each padded to its size except the last, which is written clipped (a
// record of one field is simply the line). Other kinds of field take no part.
// Appends are one write each, so lines of threads sharing a file interleave whole.
#include <fstream>
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace db {

class FileAccess {
 public:
  explicit FileAccess(Record& buffer);
  FileAccess(const FileAccess&) = delete;
  FileAccess& operator=(const FileAccess&) = delete;
  virtual ~FileAccess();

  Record& buffer() { return buf_; }

  void name(std::string_view path);  // the file behind the table
  const std::string& name() const { return path_; }

  bool remove();  // deletes the file (closing it first); kFileNotFound when there is none
  bool create();  // an empty file, replacing one there (closing it first)
  bool open();    // kFileNotFound when there is no file
  // Opens for appending and takes the file's writer lock: while this table holds it, a
  // locked open of the same file by any other table, thread or process fails (kAccessDenied).
  bool open_locked();
  void close();
  // Lines written from now on keep the last text field padded to its size too.
  void padded(bool on = true) { padded_ = on; }
  // Files created from now on are readable and writable by their owner only.
  void owner_only(bool on = true) { mode_ = on ? 0600 : 0644; }
  bool is_open() const { return fd_ >= 0; }

  bool add();           // appends the buffer as a line; kNotOpen when closed
  void set();           // reads from the first line (the table must be open)
  bool next();          // the next line into the buffer; kNoRecord at the end
  long long records();  // lines in the file
  long long size();     // bytes in the file; -1 (kFileNotFound) when there is none

  const Status& status() const { return status_; }
  int error_code() const { return status_.code; }
  const std::string& error() const { return status_.text; }

 private:
  void ok();
  void fail(int code, std::string_view driver = {});
  std::string line() const;
  void read_line(std::string_view line);

  Record& buf_;
  std::string path_;
  int fd_ = -1;
  unsigned mode_ = 0644;
  bool padded_ = false;
  std::ifstream in_;
  bool reading_ = false;
  Status status_;
};

template <class R>
class FileTable : public R, public FileAccess {
 public:
  FileTable() : R(), FileAccess(static_cast<R&>(*this)) {}
  FileTable& operator=(const R& r) {
    R::operator=(r);
    return *this;
  }
  void clear() { R::clear(); }
};

}  // namespace db

// Per-thread file tables, as KLLD_TABLE_DECLARE / _DEFINE (no catalogue entry: no DDL).
#define KLLD_FILE_DECLARE(T) extern thread_local ::db::FileTable<T##Record> T;
#define KLLD_FILE_DEFINE(T) thread_local ::db::FileTable<T##Record> T;
