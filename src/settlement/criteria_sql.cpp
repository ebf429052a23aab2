/*
 * Turns the chosen classification criteria into an SQL condition and an order list, and leaves
 * both in GLO:FILTRADO and GLO:ORDEN. A launcher enters through classified, which goes by
 * build_filter_and_order to build_criteria_sql. There each criterion passes the same stages: its
 * columns are resolved, its date bounds checked, its bounds written as literals, and its term
 * appended. The first stage that fails returns a result with blank texts and a message, so a
 * half-built condition never reaches the globals.
 */
#include "settlement/criteria_sql.h"

#include <optional>
#include <utility>

#include "platform/db/catalogue.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "suite/siblings/sql_literal.h"

namespace classification {
namespace {

constexpr size_t kTextSize = 10039;

std::string label_of(const suite::QclEntry& c) {
  return rt::clip(c.CLASIFICA);
}

// "LQD:DPTO" or " lqd.dpto " as LQD.DPTO, when it is a column the statement may use.
std::optional<std::string> column_of(std::string_view written, const CriteriaSqlOptions& o) {
  // Column names are joined into the statement as bare text, so only a name found in the catalogue
  // may leave here. The first ":" or "." splits it: " lqd.dpto " gives table LQD and field DPTO.
  // Text with no separator is refused.
  const std::string w = rt::trim(written);
  const size_t sep = w.find_first_of(":.");
  if (sep == std::string::npos) return std::nullopt;
  const std::string table = rt::upper(rt::trim(w.substr(0, sep)));
  const std::string field = rt::upper(rt::trim(w.substr(sep + 1)));
  if (!o.tables.empty()) {
    bool reached = false;
    for (const std::string& t : o.tables) reached = reached || rt::same_name(t, table);
    if (!reached) return std::nullopt;
  }
  if (!db::is_column(table, field)) return std::nullopt;
  return table + "." + field;
}

// The columns of a criterion, one or two; nullopt names the one refused in `bad`.
std::optional<std::vector<std::string>> columns_of(const suite::QclEntry& c,
                                                   const CriteriaSqlOptions& o, std::string& bad) {
  // Each part between commas must resolve, so a blank CAMPO or a trailing comma is refused as
  // well. Three valid columns are refused too, and then `bad` carries the whole CAMPO instead of
  // one part.
  std::vector<std::string> out;
  std::string_view rest = c.CAMPO;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    const auto col = column_of(part, o);
    if (!col) {
      bad = rt::trim(part);
      return std::nullopt;
    }
    out.push_back(*col);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (out.size() > 2) {
    bad = rt::trim(c.CAMPO);
    return std::nullopt;
  }
  return out;
}

struct Literal {
  std::string text;
  bool ok = true;
};

Literal text_literal(std::string_view value) {
  Literal l{FNSQLFMT(rt::clip(value))};
  // Read straight after FNSQLFMT, because the answer concerns the last literal written.
  l.ok = !kllq::last_literal_refused();
  return l;
}

// A day number in digits; one past the last date is refused before (date_range_problem).
Literal date_literal(std::string_view value) {
  // Blank text, signs, letters and day 0 all come back as not ok. std::stol throws on a number too
  // long for a long, so date_range_problem must have run on the same bound before.
  const std::string v = rt::trim(value);
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return {{}, false};
  const long day = std::stol(v);
  if (day <= 0) return {{}, false};
  Literal l{kllq::date_literal(static_cast<rt::Date>(day))};
  l.ok = !kllq::last_literal_refused();
  return l;
}

CriteriaSql refuse(std::string why) {
  CriteriaSql s;
  s.ok = false;
  s.error = std::move(why);
  return s;
}

}  // namespace

std::optional<std::string> date_range_problem(std::string_view label, std::string_view bound,
                                              std::string_view which) {
  // A blank or non-numeric bound is no range problem: date_literal refuses it later, with the
  // message that a date is needed. A bound of zeros alone takes the same way.
  const std::string v = rt::trim(bound);
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // Compared as digits: past nine of them any day number is beyond the last date.
  const size_t first = v.find_first_not_of('0');
  if (first == std::string::npos) return std::nullopt;
  // Leading zeros are dropped before the digits are counted, so "0000045000" is judged as 45000.
  // Nine digits at most also keep std::stol within range.
  const std::string digits = v.substr(first);
  if (digits.size() <= 9 && std::stol(digits) <= rt::last_date()) return std::nullopt;
  return "La fecha en " + std::string(which) + " de la clasificacion " + rt::clip(label) +
         " debe estar entre el 29.12.1800 y el 31.12.9999";
}

bool is_date_criterion(std::string_view label) {
  const std::string u = rt::upper(rt::clip(label));
  return u == "FECHA DE RETIRO" || u == "FECHA DE LIQUIDACION" || u == "FECHA CONTABLE";
}

CriteriaSql build_criteria_sql(const std::vector<suite::QclEntry>& criteria,
                               const CriteriaSqlOptions& options) {
  CriteriaSql s;
  for (const suite::QclEntry& c : criteria) {
    if (c.CNS <= 0) continue;
    const std::string label = label_of(c);
    std::string bad;
    const auto columns = columns_of(c, options, bad);
    if (!columns)
      return refuse("La clasificacion " + label + " usa la columna " + bad +
                    ", que no se puede usar en este proceso");

    const bool dates = options.dates && is_date_criterion(label);
    if (dates)
      for (const auto& [bound, which] :
           {std::pair{&c.DESDE, "Desde"}, std::pair{&c.HASTA, "Hasta"}})
        if (auto problem = date_range_problem(label, *bound, which)) return refuse(*problem);
    Literal low[2], high[2];
    if (columns->size() == 1) {
      low[0] = dates ? date_literal(c.DESDE) : text_literal(c.DESDE);
      high[0] = dates ? date_literal(c.HASTA) : text_literal(c.HASTA);
    } else {
      for (int i = 0; i < 2; ++i) {
        // rt::sub counts from 1: for i = 0 it takes characters 1-2, for i = 1 characters 3-4. A
        // bound "0102" thus gives "01" for the first column and "02" for the second.
        low[i] = text_literal(rt::sub(c.DESDE, 1 + 2 * i, 2));
        high[i] = text_literal(rt::sub(c.HASTA, 1 + 2 * i, 2));
      }
    }
    for (size_t i = 0; i < columns->size(); ++i) {
      if (!low[i].ok)
        return refuse(dates ? "La clasificacion " + label + " necesita una fecha en Desde"
                            : "El valor Desde de la clasificacion " + label + " no es valido");
      if (!high[i].ok)
        return refuse(dates ? "La clasificacion " + label + " necesita una fecha en Hasta"
                            : "El valor Hasta de la clasificacion " + label + " no es valido");
    }

    // The label is compared exactly, case included. An "Empleado" criterion still adds its term to
    // the condition below.
    if (label != "Empleado")
      for (const std::string& col : *columns) s.order += (s.order.empty() ? "" : ",") + col;

    std::string term;
    if (columns->size() == 1) {
      const std::string& col = columns->front();
      term = col + " >= " + low[0].text + " AND " + col + " <= " + high[0].text;
    } else {
      const std::string& a = (*columns)[0];
      const std::string& b = (*columns)[1];
      // The pair is compared as one value. With bounds "0102" and "0301", the pair 02,50 is
      // selected because 02 lies strictly between 01 and 03; separate ranges for each column would
      // lose it, as 50 is above 01.
      term = "(" + a + " > " + low[0].text + " OR (" + a + " = " + low[0].text + " AND " + b +
             " >= " + low[1].text + ")) AND (" + a + " < " + high[0].text + " OR (" + a + " = " +
             high[0].text + " AND " + b + " <= " + high[1].text + "))";
    }
    s.condition += (s.condition.empty() ? "" : options.joiner) + term;
  }
  // Measured on the finished texts, each against the limit on its own.
  if (s.condition.size() > kTextSize || s.order.size() > kTextSize)
    return refuse("La clasificacion indicada es demasiado larga");
  return s;
}

CriteriaSql build_filter_and_order(const CriteriaSqlOptions& options) {
  suite::Globals& g = suite::glo();
  const CriteriaSql s = build_criteria_sql(g.QCL.entries(), options);
  // Assigned on a refusal too, so the filter of an earlier run cannot stay behind.
  g.FILTRADO = s.condition;
  g.ORDEN = s.order;
  return s;
}

bool classified(bool completed, Unclassified left, const CriteriaSqlOptions& options) {
  if (!completed) {
    // With NoCriteria the emptied queue goes on to the builder, which returns ok with a blank
    // condition and order.
    suite::glo().QCL.free();
    if (left == Unclassified::Stop) {
      ui::message("Proceso No Continuado", "Atencion", ui::Icon::Hand, ui::Ok);
      return false;
    }
  }
  const CriteriaSql s = build_filter_and_order(options);
  if (!s.ok) {
    ui::message(s.error, "Revise", ui::Icon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace classification
