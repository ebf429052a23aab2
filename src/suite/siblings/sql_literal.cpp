/*
 * Converts values to SQL literals or bound arguments and notes in a per-thread mark whether the
 * last one was refused. Every conversion sets or clears the mark, so a caller must test it before
 * making the next literal.
 */
#include "suite/siblings/sql_literal.h"

#include "platform/db/literal.h"
#include "platform/db/scalar.h"
#include "platform/rt/picture_shape.h"
#include "platform/rt/text.h"
#include "suite/siblings/user_variables.h"

namespace {

thread_local bool refused = false;

std::string refuse(const std::string& reason) {
  refused = true;
  return db::refused_literal(reason);
}

}  // namespace

std::string FNSQLFMT(std::string_view value) {
  if (auto problem = db::text_problem(value, "El valor")) return refuse(*problem);
  refused = false;
  const std::string v = rt::clip(value);
  if (v.empty()) return "' '";
  return db::quote(v);
}

namespace kllq {

bool last_literal_refused() {
  return refused;
}

std::string date_picture() {
  std::string p = rt::trim(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                                   "Alfanumerica", "@D12"));
  return p.empty() ? "@D12" : p;
}

std::optional<std::string> date_picture_problem(std::string_view picture) {
  const auto shape = rt::pic::parse(picture);
  // Parsing alone is not enough: the shape must be of the clock kind and also be marked as a date.
  if (shape && shape->kind == rt::pic::Shape::kClock && shape->clock.is_date) return std::nullopt;
  return "El formato de fecha \"" + rt::trim(picture) + "\" no es un formato de fecha válido";
}

std::string date_literal(rt::Date d, std::string_view picture) {
  if (auto problem = date_picture_problem(picture)) return refuse(*problem);
  refused = false;
  return db::date_literal(d);
}

std::string date_literal(rt::Date d) {
  // Reading the picture runs FNSQLFMT inside LEERVSV and so changes the mark; the call with the
  // picture sets it again afterwards, which leaves the date's own result.
  return date_literal(d, date_picture());
}

db::Arg date_arg(rt::Date d) {
  if (auto problem = date_picture_problem(date_picture())) {
    refused = true;
    return db::Arg::refused(*problem);
  }
  refused = false;
  return db::Arg::date(d);
}

}  // namespace kllq
