/*
 * Turns the current settlement line into amounts and keeps lookups cheap by remembering what was
 * already read. The functions work on the shared table buffers, so order matters: the concept must
 * be loaded before the line's amounts are computed.
 */
#include "payments/cptliqdef_sheet.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace payments {

LineValues line_values() {
  LineValues v;
  // A line of 500 whose concept is not of type 1 gives a deduction of 500 and a net of -500.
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

bool KeyedReads::header(int32_t cns) {
  // Zero is also the initial number, so it is not answered from memory.
  if (cns_ == cns && cns != 0) return header_found_;
  cns_ = cns;
  header_found_ = shared::read_header(cns);
  if (!header_found_) LQE.clear();
  return header_found_;
}

bool KeyedReads::concept_row(const std::string& code) {
  auto [at, fresh] = concepts_.try_emplace(code);
  Concept& c = at->second;
  // On a repeated code the buffer holds just the key, description and type; a report needing
  // another column must keep it in Concept too.
  CPT.clear();
  CPT.CONCEPTO = code;
  if (fresh) {
    c.found = CPT.get(CPT.CPTLLAVE);
    c.descripcion = CPT.DESCRIPCION.text();
    c.tipo = CPT.TIPO.text();
    c.error_code = CPT.error_code();
    c.error = CPT.error();
  }
  if (!c.found) {
    // Said at every line of the concept, as a read that fails each time would be.
    ui::stop(c.error + " CPT " + std::to_string(c.error_code));
    return false;
  }
  CPT.DESCRIPCION = c.descripcion;
  CPT.TIPO = c.tipo;
  return true;
}

bool KeyedReads::branch(const std::string& code) {
  auto [at, fresh] = branches_.try_emplace(code);
  SUC.clear();
  SUC.SUCURSAL = code;
  if (fresh) {
    at->second.first = SUC.get(SUC.SUCLLAVE);
    at->second.second = SUC.DESCRIPCION.text();
  }
  if (!at->second.first) {
    SUC.clear();
    return false;
  }
  SUC.DESCRIPCION = at->second.second;
  return true;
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
  // Halves round away from zero: 0.125 adds 13 hundredths.
  cents_ += std::llround(value * 100);
}

std::string Cents::digits() const {
  // The sign is written apart because -5 hundredths has a whole part of 0, which would lose it:
  // the result is -0.05.
  const int64_t whole = std::llabs(cents_);
  return fmt::format("{}{}.{:02}", cents_ < 0 ? "-" : "", whole / 100, whole % 100);
}

}  // namespace payments
