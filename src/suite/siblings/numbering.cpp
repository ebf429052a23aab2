/*
 * Takes numbers from named series in CNS with one upsert per number, and builds the series names
 * for the two document kinds from the company and the caller's text.
 */
#include "suite/siblings/numbering.h"

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables/numbering.h"

int32_t OGENCNS(std::string_view series_in) {
  // Cleared first, so each return of 0 leaves the buffer blank.
  CNS.clear();
  const std::string series = rt::trim(series_in);
  // A name longer than MODULO is refused, not cut, as two long names could otherwise end up alike.
  if (series.empty() || rt::length(series) > CNS.MODULO.capacity()) return 0;
  db::Status st;
  const auto n = db::scalar(
      "INSERT INTO CNS (MODULO, CONSECUTIVO) VALUES (?, 1) ON CONFLICT (MODULO) DO UPDATE SET "
      "CONSECUTIVO = CNS.CONSECUTIVO + 1 RETURNING CONSECUTIVO",
      {series}, &st);
  if (!n || st.code != db::kOk) return 0;
  CNS.MODULO = series;
  CNS.CONSECUTIVO = static_cast<int32_t>(rt::to_number(*n));
  return CNS.CONSECUTIVO;
}

namespace {

std::string taken(std::string_view prefix, std::string_view series) {
  const int32_t n = OGENCNS(series);
  return n > 0 ? std::string(prefix) + std::to_string(n) : std::string();
}

}  // namespace

std::string OGENCBT(std::string_view comprobante, std::string_view periodo, std::string_view) {
  // Company 01, voucher CD and period 2024 use the series "CBT:01:CD:2024", so each combination
  // counts on its own.
  return taken({}, "CBT:" + suite::glo().CIAUSR.text() + ":" + rt::trim(comprobante) + ":" +
                       rt::trim(periodo));
}

std::string OGENGCSS(std::string_view prefijo, std::string_view, std::string_view) {
  const std::string p = rt::trim(prefijo);
  // The prefix serves twice, in the series name and before the number: FCTP and 12 give "FCTP12".
  return taken(p, "GCSS:" + suite::glo().CIAUSR.text() + ":" + p);
}
