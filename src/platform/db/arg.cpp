/*
 * Builds the typed values that a pass-through statement binds, and writes a statement out with
 * them for display. Each constructor or factory sets the kind and fills the member that goes with
 * it, so a reader must switch on kind() before choosing an accessor.
 */
#include "platform/db/arg.h"

#include <fmt/format.h>

#include "platform/db/translate.h"
#include "platform/db/value.h"

namespace db {

Arg::Arg(std::string_view text) : kind_(Kind::Text) {
  // "AB  " ends at index 1 and keeps two characters; an empty or all-blank text finds no end and
  // becomes empty.
  const size_t end = text.find_last_not_of(' ');
  s_ = end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

Arg::Arg(const Field& f) {
  const detail::Value v = detail::stored_value(f);
  switch (v.kind) {
    case detail::CellKind::Null:
      break;
    case detail::CellKind::Int:
      // A date is stored as an integer too, so only the field's own kind tells the two apart.
      kind_ = f.kind() == db::Kind::Date ? Kind::Date : Kind::Int;
      i_ = v.i;
      break;
    case detail::CellKind::Real:
      kind_ = Kind::Real;
      d_ = v.d;
      break;
    case detail::CellKind::Text:
      kind_ = Kind::Text;
      s_ = v.s;
      break;
  }
}

Arg Arg::date(rt::Date d) {
  Arg a;
  if (d > 0) {
    a.kind_ = Kind::Date;
    a.i_ = rt::to_yyyymmdd(d);
  }
  return a;
}

Arg Arg::refused(std::string reason) {
  Arg a;
  a.kind_ = Kind::Refused;
  a.s_ = std::move(reason);
  return a;
}

std::string with_values(std::string_view text, const Args& args) {
  std::string out;
  size_t from = 0, k = 0;
  for (size_t at : markers(text)) {
    out += text.substr(from, at - from);
    from = at + 1;
    // A marker without a value stays as "?", and surplus values are ignored, so a wrong count can
    // still be displayed.
    if (k >= args.size()) {
      out += '?';
      continue;
    }
    const Arg& a = args[k++];
    switch (a.kind()) {
      case Arg::Kind::Null:
        out += "NULL";
        break;
      case Arg::Kind::Int:
        out += std::to_string(a.integer());
        break;
      case Arg::Kind::Date:
        out += fmt::format("'{}'", a.integer());
        break;
      case Arg::Kind::Real:
        out += fmt::format("{}", a.real());
        break;
      case Arg::Kind::Text:
        out += a.text().empty() ? std::string("' '") : detail::quote(a.text());
        break;
      case Arg::Kind::Refused:
        out += "<valor rechazado>";
        break;
    }
  }
  out += text.substr(from);
  return out;
}

}  // namespace db
