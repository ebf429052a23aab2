/*
 * Converts between database cells and typed fields. Reading, a Slot receives a column from soci,
 * its view goes to apply, and apply parses it into the field; RowStore can hold rows packed in
 * between. Writing, stored_value gives the form a field has in the database, which literal prints
 * into SQL text and Param hands to soci as a bound value. Dates travel as yyyymmdd integers, times
 * and stamps as text, and trailing spaces of text are cut both ways.
 */
#include "platform/db/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "platform/rt/date.h"
#include "platform/rt/text.h"

namespace db::detail {
namespace {

// Cuts trailing spaces only, not tabs; a string of nothing but spaces becomes empty. The result
// points into the argument.
std::string_view clip_view(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

std::string_view trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return clip_view(s.substr(b));
}

// A number the engine gave as text (SQLite expressions have no declared type): read it
// whole when it is a number, else as the run time reads text.
double parse_number(std::string_view s) {
  s = trim(s);
  if (s.empty()) return 0;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "12.5" is accepted here, while "12abc" stops early and goes
  // to rt::to_number.
  if (ec == std::errc() && p == s.data() + s.size()) return v;
  return rt::to_number(s);
}

// Reads n decimal digits from position at. A short string or another character gives -1, so
// callers need no length check of their own.
int digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// "yyyy-mm-dd..." or "yyyymmdd".
rt::Date parse_date(std::string_view s) {
  s = trim(s);
  // "2024-03-07 10:20" passes as well, since only the first ten characters are read: 2024 * 10000
  // + 3 * 100 + 7 = 20240307. Text in neither form yields 0, no date.
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || m < 0 || d < 0) return 0;
    return rt::from_yyyymmdd(y * 10000 + m * 100 + d);
  }
  if (s.size() == 8) {
    const int ymd = digits(s, 0, 8);
    return ymd < 0 ? 0 : rt::from_yyyymmdd(ymd);
  }
  return 0;
}

// "hh:mm[:ss[.ff]]", also after a date and a blank or 'T'.
rt::Time parse_time(std::string_view s, bool midnight_is_none) {
  s = trim(s);
  const size_t sep = s.find_first_of(" T");
  // A dash before the separator shows that a date comes first, and it is cut off. Without a dash,
  // find returns npos, which is never below sep, and the text stays whole.
  if (sep != std::string_view::npos && s.find('-') < sep) s = trim(s.substr(sep + 1));
  if (s.size() < 5 || s[2] != ':') return 0;
  const int h = digits(s, 0, 2), m = digits(s, 3, 2);
  int sec = 0, hund = 0;
  if (h < 0 || m < 0) return 0;
  if (s.size() >= 8 && s[5] == ':') {
    sec = digits(s, 6, 2);
    if (sec < 0) return 0;
    if (s.size() > 9 && s[8] == '.') {
      const int d1 = digits(s, 9, 1), d2 = digits(s, 10, 1);
      // The first decimal counts tens of hundredths: ".5" is 50 and ".05" is 5. Further digits are
      // ignored.
      hund = (d1 < 0 ? 0 : d1 * 10) + (d1 < 0 || d2 < 0 ? 0 : d2);
    }
  }
  if (midnight_is_none && h == 0 && m == 0 && sec == 0 && hund == 0) return 0;
  return rt::time_of(h, m, sec, hund);
}

std::string time_text(rt::Time t) {
  return fmt::format("{:02}:{:02}:{:02}.{:02}", rt::hours(t), rt::minutes(t), rt::seconds(t),
                     rt::hundredths(t));
}

// Writes a stamp without a time as midnight. apply reads it back with midnight_is_none set, so the
// missing time returns as 0.
std::string stamp_text(rt::Date d, rt::Time t) {
  const int ymd = rt::to_yyyymmdd(d);
  return fmt::format("{:04}-{:02}-{:02} {}", ymd / 10000, ymd / 100 % 100, ymd % 100,
                     t > 0 ? time_text(t) : std::string("00:00:00.00"));
}

double number_of(const CellView& c) {
  switch (c.kind) {
    case CellKind::Int:
      return static_cast<double>(c.i);
    case CellKind::Real:
      return c.d;
    case CellKind::Text:
      return parse_number(c.s);
    case CellKind::Null:
      break;
  }
  return 0;
}

rt::Date date_of(const CellView& c) {
  switch (c.kind) {
    case CellKind::Int:
      // An integer cell holds the date as yyyymmdd, the form stored_value writes, and not as a day
      // count.
      return rt::from_yyyymmdd(static_cast<int32_t>(c.i));
    case CellKind::Real:
      return rt::from_yyyymmdd(static_cast<int32_t>(c.d));
    case CellKind::Text:
      return parse_date(c.s);
    case CellKind::Null:
      break;
  }
  return 0;
}

rt::Time time_value(const CellView& c, bool midnight_is_none) {
  switch (c.kind) {
    case CellKind::Int:
      // A numeric cell is taken as the rt::Time value itself, with no unpacking of hours or
      // minutes.
      return static_cast<rt::Time>(c.i);
    case CellKind::Real:
      return static_cast<rt::Time>(c.d);
    case CellKind::Text:
      return parse_time(c.s, midnight_is_none);
    case CellKind::Null:
      break;
  }
  return 0;
}

void set_text(TextField& t, const CellView& c) {
  switch (c.kind) {
    case CellKind::Text:
      t = clip_view(c.s);
      break;
    case CellKind::Int:
      t = std::to_string(c.i);
      break;
    case CellKind::Real:
      t = rt::to_text(c.d);
      break;
    case CellKind::Null:
      t.clear();
      break;
  }
}

}  // namespace

// Loads a cell into a field, replacing what it held: null becomes 0 or empty text. The casts rely
// on kind() matching the field's real class.
void apply(const CellView& c, Field& f) {
  switch (f.kind()) {
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
    case Kind::Real:
      f.set_number(number_of(c));
      break;
    case Kind::CString:
    case Kind::String:
      set_text(static_cast<TextField&>(f), c);
      break;
    case Kind::Date:
      static_cast<DateField&>(f) = date_of(c);
      break;
    case Kind::Time:
      static_cast<TimeField&>(f) = time_value(c, false);
      break;
    case Kind::Stamp: {
      auto& st = static_cast<StampField&>(f);
      st.date = date_of(c);
      // Both halves come from the same cell. Without a valid date the time is cleared too, so a
      // stamp never holds a time alone.
      st.time = st.date.value() ? time_value(c, true) : 0;
      break;
    }
  }
}

std::string_view stored_text(const TextField& f) {
  return clip_view(f.str());
}

// Must agree with Param::set(const Field&): the kind returned here decides which member gets
// bound, and set has to fill that same one. Dates are Int because they are stored as yyyymmdd.
CellKind param_kind(const Field& f) {
  switch (f.kind()) {
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
    case Kind::Date:
      return CellKind::Int;
    case Kind::Real:
      return CellKind::Real;
    default:
      return CellKind::Text;
  }
}

Value stored_value(const Field& f) {
  Value v;
  switch (f.kind()) {
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
      v.kind = CellKind::Int;
      v.i = static_cast<long long>(f.number());
      break;
    case Kind::Real:
      v.kind = CellKind::Real;
      v.d = f.number();
      break;
    case Kind::CString:
    case Kind::String:
      v.kind = CellKind::Text;
      v.s = stored_text(static_cast<const TextField&>(f));
      break;
    case Kind::Date: {
      const auto d = static_cast<const DateField&>(f).value();
      // A date that is not positive leaves v as constructed, with no value; the time and stamp
      // cases below do the same.
      if (d > 0) {
        v.kind = CellKind::Int;
        v.i = rt::to_yyyymmdd(d);
      }
      break;
    }
    case Kind::Time: {
      const auto t = static_cast<const TimeField&>(f).value();
      if (t > 0) {
        v.kind = CellKind::Text;
        v.s = time_text(t);
      }
      break;
    }
    case Kind::Stamp: {
      const auto& st = static_cast<const StampField&>(f);
      if (st.date.value() > 0) {
        v.kind = CellKind::Text;
        v.s = stamp_text(st.date, st.time);
      }
      break;
    }
  }
  return v;
}

std::string quote(std::string_view text) {
  text = clip_view(text);
  // PostgreSQL reads a backslash in a plain literal as an escape when the server has
  // standard_conforming_strings off; an escape literal with the backslash doubled reads the
  // same under either setting.
  const bool escaped = text.find('\\') != std::string_view::npos && engine() == Engine::PostgreSQL;
  std::string out;
  out.reserve(text.size() + 3);
  if (escaped) out += 'E';
  out += '\'';
  for (char c : text) {
    // Writes the character twice when it needs escaping: it's becomes 'it''s', and on PostgreSQL
    // a\b becomes E'a\\b'. Elsewhere a backslash stays single, as it has no special meaning there.
    if (c == '\'' || (escaped && c == '\\')) out += c;
    out += c;
  }
  out += '\'';
  return out;
}

std::string literal(const Field& f) {
  const Value v = stored_value(f);
  switch (v.kind) {
    case CellKind::Null:
      return "NULL";
    case CellKind::Int:
      // A date goes quoted: PostgreSQL reads 'yyyymmdd' as a date, SQLite as the number.
      return f.kind() == Kind::Date ? fmt::format("'{}'", v.i) : std::to_string(v.i);
    case CellKind::Real:
      return fmt::format("{}", v.d);
    case CellKind::Text:
      return quote(v.s);
  }
  return "NULL";
}

// Writes a cell as read, with the field deciding the form. Text meant for a numeric field is
// parsed and printed as a number, without quotes.
std::string literal(const CellView& c, const Field& f) {
  switch (c.kind) {
    case CellKind::Null:
      return "NULL";
    case CellKind::Int:
      return f.kind() == Kind::Date ? fmt::format("'{}'", c.i) : std::to_string(c.i);
    case CellKind::Real:
      return fmt::format("{}", c.d);
    case CellKind::Text:
      if (f.is_text()) return quote(c.s);
      if (f.kind() == Kind::Date || f.kind() == Kind::Time || f.kind() == Kind::Stamp)
        return quote(c.s);
      return fmt::format("{}", number_of(c));
  }
  return "NULL";
}

// soci::use keeps references to the member and to ind, so the Param must not move or die while the
// statement uses it. New values go in through set, without binding again.
void Param::bind(soci::statement& st) {
  switch (kind) {
    case CellKind::Int:
      st.exchange(soci::use(i, ind));
      break;
    case CellKind::Real:
      st.exchange(soci::use(d, ind));
      break;
    default:
      st.exchange(soci::use(s, ind));
      break;
  }
}

void Param::set(const Field& f) {
  // Reset on each call; otherwise a null from the previous row would stick to the next value.
  ind = soci::i_ok;
  switch (f.kind()) {
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
      i = static_cast<long long>(f.number());
      break;
    case Kind::Real:
      d = f.number();
      break;
    case Kind::CString:
    case Kind::String:
      s.assign(stored_text(static_cast<const TextField&>(f)));
      break;
    case Kind::Date: {
      const auto v = static_cast<const DateField&>(f).value();
      if (v > 0)
        i = rt::to_yyyymmdd(v);
      else
        ind = soci::i_null;
      break;
    }
    default: {
      Value v = stored_value(f);
      if (v.null())
        ind = soci::i_null;
      else
        s = std::move(v.s);
      break;
    }
  }
}

// Copies all three members because bind has already chosen one by kind, which this call leaves
// alone. The value's kind should therefore match it.
void Param::set(const Value& v) {
  ind = v.null() ? soci::i_null : soci::i_ok;
  i = v.i;
  d = v.d;
  s = v.s;
}

CellKind slot_kind(soci::data_type t) {
  switch (t) {
    case soci::dt_integer:
    case soci::dt_long_long:
    case soci::dt_unsigned_long_long:
      return CellKind::Int;
    case soci::dt_double:
      return CellKind::Real;
    // Other column types, dates among them, are fetched as text and parsed later by apply.
    default:
      return CellKind::Text;
  }
}

// soci writes each fetched row through these references, so the slot must keep its address until
// fetching ends.
void Slot::bind(soci::statement& st) {
  switch (as) {
    case CellKind::Int:
      st.exchange(soci::into(i, ind));
      break;
    case CellKind::Real:
      st.exchange(soci::into(d, ind));
      break;
    default:
      st.exchange(soci::into(s, ind));
      break;
  }
}

CellView Slot::view() const {
  if (ind == soci::i_null) return {};
  switch (as) {
    case CellKind::Int:
      return {CellKind::Int, i, 0, {}};
    case CellKind::Real:
      return {CellKind::Real, 0, d, {}};
    default:
      // Points into s, which the next fetch overwrites; a row that must last longer has to be
      // copied, as RowStore::add_row does.
      return {CellKind::Text, 0, 0, s};
  }
}

void RowStore::clear() {
  data_.clear();
  offsets_.clear();
}

// Packs a row as one kind byte per cell, followed by the raw number, or a four-byte length and the
// characters, or nothing for null. With eight-byte integers, the cells 7, null and "ab" take 9 + 1
// + 7 = 17 bytes. read must follow the same layout.
void RowStore::add_row(const std::vector<Slot>& slots) {
  offsets_.push_back(data_.size());
  for (const Slot& sl : slots) {
    const CellView c = sl.view();
    data_ += static_cast<char>(c.kind);
    switch (c.kind) {
      case CellKind::Int:
        data_.append(reinterpret_cast<const char*>(&c.i), sizeof c.i);
        break;
      case CellKind::Real:
        data_.append(reinterpret_cast<const char*>(&c.d), sizeof c.d);
        break;
      case CellKind::Text: {
        const uint32_t n = static_cast<uint32_t>(c.s.size());
        data_.append(reinterpret_cast<const char*>(&n), sizeof n);
        data_.append(c.s);
        break;
      }
      case CellKind::Null:
        break;
    }
  }
}

CellView RowStore::read(const char*& p) {
  CellView c;
  c.kind = static_cast<CellKind>(*p++);
  switch (c.kind) {
    case CellKind::Int:
      // Copied with memcpy because packed values can start at any address, aligned or not.
      std::memcpy(&c.i, p, sizeof c.i);
      p += sizeof c.i;
      break;
    case CellKind::Real:
      std::memcpy(&c.d, p, sizeof c.d);
      p += sizeof c.d;
      break;
    case CellKind::Text: {
      uint32_t n;
      std::memcpy(&n, p, sizeof n);
      p += sizeof n;
      c.s = std::string_view(p, n);
      p += n;
      break;
    }
    case CellKind::Null:
      break;
  }
  return c;
}

// Cells differ in length, so those before col are walked one by one. row and col must exist, as
// neither is checked. Returned text points into data_ and is valid only until the next add_row or
// clear.
CellView RowStore::cell(size_t row, size_t col) const {
  const char* p = data_.data() + offsets_[row];
  CellView c = read(p);
  for (size_t i = 0; i < col; ++i) c = read(p);
  return c;
}

}  // namespace db::detail
