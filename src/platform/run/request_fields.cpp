/*
 * A fixed-position text is split into named values once, in the constructor, and the lookups then
 * only read what it stored. Each field is cut out, padded and kept, and its kind decides which
 * check applies. The first broken rule fills error_, which stops further checks but not the
 * cutting, so text() still works on a refused request.
 */
#include "platform/run/request_fields.h"

#include <fmt/format.h>

#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace run {
namespace {

// Digits with blanks around them; false for anything else (a sign, a point, a letter, a blank
// between digits). All blanks is 0.
bool read_digits(std::string_view s, int64_t& out) {
  const size_t first = s.find_first_not_of(' ');
  out = 0;
  if (first == std::string_view::npos) return true;
  const size_t last = s.find_last_not_of(' ');
  for (size_t i = first; i <= last; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    // The limit leaves room for one more digit up to 9, so the next step cannot overflow. A number
    // too long for 64 bits is thus refused with the same message as a letter.
    if (out > (INT64_MAX - 9) / 10) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string where(const Field& f) {
  return f.width == 1
             ? fmt::format("{} (posición {})", f.name, f.start)
             : fmt::format("{} (posiciones {}-{})", f.name, f.start, f.start + f.width - 1);
}

}  // namespace

Request::Request(std::string_view request, std::span<const Field> fields) {
  for (const Field& f : fields) {
    // Positions count characters; the field is padded with blanks to its width.
    std::string text = rt::sub(request, f.start, f.width);
    text.append(f.width - std::min<size_t>(f.width, rt::length(text)), ' ');
    // The value points to the caller's Field, so the field array must outlive the Request.
    Value v{&f, text, 0};
    if (error_.empty()) {
      switch (f.kind) {
        case Field::Text:
          if (!f.choices.empty()) {
            bool known = false;
            // Only the comparison ignores case and outer blanks; the stored text keeps the form in
            // which it was sent.
            for (const std::string& c : f.choices)
              known = known || rt::upper(rt::trim(text)) == rt::upper(rt::trim(c));
            if (!known) {
              std::string list;
              for (const std::string& c : f.choices) list += (list.empty() ? "" : ", ") + c;
              error_ = fmt::format("Solicitud no válida: {} tiene \"{}\"; se espera {}", where(f),
                                   rt::clip(text), list);
            }
          }
          break;
        case Field::Number:
          if (!read_digits(text, v.number))
            error_ = fmt::format("Solicitud no válida: {} debe tener solo dígitos y tiene \"{}\"",
                                 where(f), rt::clip(text));
          else if (v.number > f.max)
            error_ = fmt::format("Solicitud no válida: {} tiene {}, mayor que {}", where(f),
                                 rt::trim(text), f.max);
          break;
        case Field::Day:
          // Blanks or zeros read as 0, which passes as a day left empty.
          if (!read_digits(text, v.number)) {
            error_ = fmt::format("Solicitud no válida: {} debe tener solo dígitos y tiene \"{}\"",
                                 where(f), rt::clip(text));
          } else if (v.number != 0 && (v.number < 1 || v.number > rt::date(12, 31, 9999))) {
            error_ =
                fmt::format("Solicitud no válida: {} tiene el día {}, que no es una fecha (1 a {})",
                            where(f), v.number, rt::date(12, 31, 9999));
          }
          break;
      }
    }
    values_.push_back(std::move(v));
  }
  // Numbers read before the error was found are cleared too, so no part of a refused request can
  // be used as a value.
  if (!error_.empty())
    for (Value& v : values_) v.number = 0;
}

const Request::Value* Request::find(std::string_view name) const {
  // With two fields of the same name, the first one listed answers.
  for (const Value& v : values_)
    if (rt::same_name(v.field->name, name)) return &v;
  return nullptr;
}

std::string Request::text(std::string_view name) const {
  const Value* v = find(name);
  return v ? v->text : std::string();
}

int64_t Request::number(std::string_view name) const {
  const Value* v = find(name);
  return v ? v->number : 0;
}

}  // namespace run
