#pragma once
// Values for the "?" markers of a pass-through statement (TableAccess::sql(text, args)),
// held as the table layer stores them: text clipped, numbers as they are, a date as
// yyyymmdd with no date NULL. A value bound this way never becomes statement text, so a
// quote, a blank or a backslash in it needs no care.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/record.h"
#include "platform/rt/date.h"

namespace db {

class Arg {
 public:
  enum class Kind : uint8_t { Null, Int, Real, Text, Date, Refused };

  Arg(std::string_view text);  // NOLINT(google-explicit-constructor): values read as written
  Arg(const char* text) : Arg(std::string_view(text)) {}         // NOLINT
  Arg(const std::string& text) : Arg(std::string_view(text)) {}  // NOLINT
  template <std::integral I>
  Arg(I n) : kind_(Kind::Int), i_(static_cast<long long>(n)) {}  // NOLINT
  template <std::floating_point F>
  Arg(F d) : kind_(Kind::Real), d_(static_cast<double>(d)) {}  // NOLINT
  // The value the field is stored as (a date field as a date, a time or stamp as its text).
  Arg(const Field& f);  // NOLINT

  static Arg date(rt::Date d);  // no date (0): NULL
  static Arg null() { return Arg(); }
  // A value that cannot be sent: the statement holding it fails with the reason (as the
  // driver text) before anything is sent, as a refused literal does.
  static Arg refused(std::string reason);

  Kind kind() const { return kind_; }
  long long integer() const { return i_; }  // Int; Date: yyyymmdd
  double real() const { return d_; }
  const std::string& text() const { return s_; }  // Text; Refused: the reason

 private:
  Arg() = default;
  Kind kind_ = Kind::Null;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
};

using Args = std::vector<Arg>;

// The statement as a log line or a stop box shows it: each marker replaced by its value
// written as a literal (a blank text as ' ', a date as 'yyyymmdd', no value as NULL, a
// refused one as "<valor rechazado>").
std::string with_values(std::string_view text, const Args& args);

// Bound statements the calling thread has prepared so far (one per shape and session).
uint64_t statements_prepared();

}  // namespace db
