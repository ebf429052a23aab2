#pragma once
// Internal: values between record buffers and the engines.
//   buffer -> statement: Param (bound), literal() (written into generated SQL text)
//   result -> buffer:    CellView (one column of a row) applied to a field by its kind
// Storage: text clipped and never NULL; numbers never NULL; a date is yyyymmdd (PostgreSQL
// reads it as a date), no date is NULL; a time 'hh:mm:ss.cc', a stamp 'yyyy-mm-dd hh:mm:ss.cc'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

#include "platform/db/connection.h"
#include "platform/db/record.h"

namespace db::detail {

enum class CellKind : uint8_t { Null, Int, Real, Text };

struct CellView {
  CellKind kind = CellKind::Null;
  long long i = 0;
  double d = 0;
  std::string_view s;
};

// An owned cell: the values of a row position (keys, identity) kept between calls.
struct Value {
  CellKind kind = CellKind::Null;
  long long i = 0;
  double d = 0;
  std::string s;

  Value() = default;
  explicit Value(const CellView& c) : kind(c.kind), i(c.i), d(c.d), s(c.s) {}
  CellView view() const { return {kind, i, d, s}; }
  bool null() const { return kind == CellKind::Null; }
};

// Copies a result value into a field, converting to the field's kind.
void apply(const CellView& c, Field& f);
// The value a field is stored as.
Value stored_value(const Field& f);
// Text of a field as stored: clipped (a view into the field).
std::string_view stored_text(const TextField& f);

// SQL literal of a field's stored value ('text' clipped with quotes doubled, numbers as
// they are, dates 'yyyymmdd', NULL), for generated statements.
std::string literal(const Field& f);
// The same for a result value read for that field.
std::string literal(const CellView& c, const Field& f);
std::string quote(std::string_view text);

// A statement parameter with its own storage, bound once to a prepared statement.
struct Param {
  CellKind kind = CellKind::Text;  // the bound type; a NULL value keeps it
  long long i = 0;
  double d = 0;
  std::string s;
  soci::indicator ind = soci::i_ok;

  void bind(soci::statement& st);
  void set(const Field& f);
  void set(const Value& v);  // of the same bound type
};

// The bound type a field's values take.
CellKind param_kind(const Field& f);

// Result columns are read as one of three kinds.
struct Slot {
  CellKind as = CellKind::Text;
  long long i = 0;
  double d = 0;
  std::string s;
  soci::indicator ind = soci::i_ok;

  void bind(soci::statement& st);
  CellView view() const;
};
CellKind slot_kind(soci::data_type t);

// Rows held in memory: one byte string per block, cells tagged.
class RowStore {
 public:
  void clear();
  size_t rows() const { return offsets_.size(); }
  void add_row(const std::vector<Slot>& slots);
  // The cells of a row, in order.
  template <class F>
  void for_each(size_t row, size_t ncols, F f) const;
  CellView cell(size_t row, size_t col) const;

 private:
  static CellView read(const char*& p);
  std::string data_;
  std::vector<size_t> offsets_;
};

template <class F>
void RowStore::for_each(size_t row, size_t ncols, F f) const {
  const char* p = data_.data() + offsets_[row];
  for (size_t c = 0; c < ncols; ++c) f(c, read(p));
}

}  // namespace db::detail
