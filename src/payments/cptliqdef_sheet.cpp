#include "payments/cptliqdef_sheet.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "suite/tables.h"

namespace payments {

LineValues line_values() {
  LineValues v;
  if (rt::clip(CPT.TIPO.text()) == "1")
    v.valor = LQD.VALOR.value();
  else
    v.vlr_ded = LQD.VALOR.value();
  v.neto = v.valor - v.vlr_ded;
  return v;
}

bool in_kind() {
  return rt::upper(rt::clip(LQD.ESTADO.text())) == "2";
}

void set_page_values(documents::ReportRun& run) {
  const documents::ReportScope& s = run.scope();
  report::Report& r = run.report();
  r.set("EMPRESA", s.company);
  r.set("USUARIO", s.user);
  r.set("FECHA", static_cast<double>(s.today));
  r.set("HORA", static_cast<double>(s.now));
  r.set("F_D", static_cast<double>(s.from));
  r.set("F_H", static_cast<double>(s.to));
}

void Cents::add(double value) {
  cents_ += std::llround(value * 100);
}

std::string Cents::digits() const {
  const int64_t whole = std::llabs(cents_);
  return fmt::format("{}{}.{:02}", cents_ < 0 ? "-" : "", whole / 100, whole % 100);
}

}  // namespace payments
