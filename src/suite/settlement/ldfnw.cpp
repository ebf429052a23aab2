// The computation library's entry: which headers, which concepts, and the data of each
// header that the formulas (ldfnw_formulas.cpp) are fed with.
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "suite/settlement/settlement.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace kldfn {

Group parse_group(std::string_view g) {
  auto part = [&](size_t at, size_t n) {
    return at < g.size() ? rt::trim(g.substr(at, n)) : std::string();
  };
  return {part(0, 12), part(12, 1), part(13, 4)};
}

std::string make_group(std::string_view tipo_liq, std::string_view aplaza,
                       std::string_view concepto) {
  return rt::left(tipo_liq, 12) + rt::left(rt::sub(rt::trim(aplaza), 1, 1), 1) +
         rt::left(concepto, 4);
}

namespace {

// The motives that call for an indemnity: the concept variable of the indemnity concept,
// motive codes separated by commas.
constexpr std::string_view kIndemnityMotives = "Ldf:MotivosIndemniza";

bool motive_listed(std::string_view list, std::string_view motive) {
  const std::string m = rt::upper(rt::trim(motive));
  if (m.empty()) return false;
  size_t at = 0;
  const std::string l(list);
  while (at <= l.size()) {
    const size_t comma = std::min(l.find(',', at), l.size());
    if (rt::upper(rt::trim(std::string_view(l).substr(at, comma - at))) == m) return true;
    at = comma + 1;
  }
  return false;
}

// The values of the revised settlement by concept, for an automatic re-settlement's lines.
std::map<std::string, std::pair<double, double>> revised_values(const LQERecord& h) {
  std::map<std::string, std::pair<double, double>> out;
  if (!(h.INDRELIQ == shared::kReliqAutomatic) || h.CNS_RELIQ <= 0) return out;
  db::Table<LQDRecord> t;
  if (!t.sql("SELECT * FROM LQD WHERE LQD.CNS_LQE = " + std::to_string(h.CNS_RELIQ.value())))
    return out;
  while (t.next()) {
    auto& v = out[t.CONCEPTO.text()];
    v.first += t.VALOR;
    v.second += t.HORAS;
  }
  return out;
}

class Computation {
 public:
  explicit Computation(const std::vector<Concept>& tab_c) {
    for (const Concept& c : tab_c)
      if (formula_of_policy(c.POL_DEF)) concepts_.push_back(c);
    std::stable_sort(concepts_.begin(), concepts_.end(),
                     [](const Concept& a, const Concept& b) { return a.PRIORIDAD < b.PRIORIDAD; });
  }

  // The header in the LQE buffer; only_concept blank for all of them.
  void header(const std::string& only_concept, Outcome& out) {
    std::string why;
    const int before = out.lines;
    db::Transaction tx;
    if (!lines_of_header(only_concept, out.lines, why)) {
      tx.rollback();
      out.lines = before;
      out.failures.push_back(fmt::format("Liquidacion {} del empleado {}: {}", LQE.CNS.value(),
                                         LQE.EMPLEADO.text(), why));
      return;
    }
    if (!tx.commit()) {
      out.lines = before;
      out.failures.push_back(fmt::format("Liquidacion {} del empleado {}: {}", LQE.CNS.value(),
                                         LQE.EMPLEADO.text(), tx.status().driver));
      return;
    }
    ++out.settlements;
  }

 private:
  bool lines_of_header(const std::string& only_concept, int& lines, std::string& why) {
    FNSQLFMT(LQE.EMPLEADO.text());
    if (kllq::last_literal_refused()) {
      why = "el codigo del empleado no es un texto valido";
      return false;
    }
    std::string del = "DELETE FROM LQD WHERE " +
                      shared::header_lines_condition(LQE, kllq::date_picture()) +
                      " AND LQD.MANUAL_ = " + FNSQLFMT(" ");
    if (!only_concept.empty()) del += " AND LQD.CONCEPTO = " + FNSQLFMT(only_concept);
    if (db::Status st = db::execute(del); st.code != db::kOk) {
      why = st.driver;
      return false;
    }
    const Basis b = basis();
    const auto revised = revised_values(LQE);
    for (const Concept& c : concepts_) {
      if (!only_concept.empty() && !rt::equal_clipped(c.CONCEPTO, only_concept)) continue;
      Basis cb = b;
      if (formula_of_policy(c.POL_DEF) == Formula::Indemnity)
        cb.indemnity =
            motive_listed(VARCPTGEN(c.CONCEPTO, "", "", kIndemnityMotives), LQE.MOT_RETIRO.text());
      const auto line = compute(*formula_of_policy(c.POL_DEF), cb);
      if (!line) continue;
      LQD.clear();
      if (auto r = revised.find(rt::clip(c.CONCEPTO)); r != revised.end()) {
        LQD.VALOR_RELIQ = r->second.first;
        LQD.HORAS_RELIQ = r->second.second;
      }
      if (!GRABARLQD(c.CONCEPTO, line->base, line->value, 0, line->days_or_rate, {})) {
        why = "concepto " + rt::clip(c.CONCEPTO) + ": " + LQD.error() + " " + LQD.driver_error();
        return false;
      }
      ++lines;
    }
    return true;
  }

  // The header's own salary and dates where it has them, the employee's otherwise.
  Basis basis() {
    thread_local db::Table<EMPRecord> emp;
    emp.clear();
    emp.EMPLEADO = LQE.EMPLEADO.text();
    if (!emp.get(emp.EMPLLAVE)) emp.clear();
    Basis b;
    b.salary = LQE.SAL_BAS_MES > 0 ? LQE.SAL_BAS_MES.value() : emp.SALARIO.value();
    b.start = LQE.F_INGRESO > 0 ? LQE.F_INGRESO.value() : emp.F_ANTIGUEDAD.value();
    b.retirement = LQE.F_RETIRO;
    // Days of service: as the register holds them, else counted from the dates; the days
    // the header discounts (unpaid leave) do not count.
    const double served =
        LQE.TIEMP_SERV > 0 ? LQE.TIEMP_SERV.value() : days360(b.start, b.retirement);
    b.service_days = std::max(0.0, served - LQE.TIEMP_DSCTO);
    b.holidays_taken = db::scalar_number("SELECT SUM(VAC.DIAS_T) FROM VAC WHERE VAC.EMPLEADO = " +
                                         FNSQLFMT(LQE.EMPLEADO.text()));
    return b;
  }

  std::vector<Concept> concepts_;
};

}  // namespace
}  // namespace kldfn

kldfn::Outcome LDFNW(std::string_view ldfnwg, const std::vector<kldfn::Concept>& tab_c) {
  const kldfn::Group g = kldfn::parse_group(ldfnwg);
  kldfn::Computation run(tab_c);
  kldfn::Outcome out;
  if (!g.CONCEPTO.empty() || rt::upper(g.TIPO_LIQ) != "GLOBAL") {
    run.header(g.CONCEPTO, out);
    return out;
  }
  // Every pending header (deferred ones in a deferred run), without the manual
  // re-settlements and "TAXI" settlements, which the driver computes by itself.
  const std::string state = g.APLAZA == "1" ? "X" : " ";
  db::Table<LQERecord> headers;
  if (!headers.sql("SELECT * FROM LQE WHERE LQE.ESTADO = " + FNSQLFMT(state) +
                   " AND LQE.INDRELIQ NOT IN (" + FNSQLFMT(shared::kReliqManual) + "," +
                   FNSQLFMT(shared::kReliqTaxi) + ") ORDER BY LQE.CNS")) {
    out.failures.push_back(headers.driver_error());
    return out;
  }
  const LQERecord kept = LQE;
  while (headers.next()) {
    LQE = static_cast<const LQERecord&>(headers);
    run.header({}, out);
  }
  LQE = kept;
  return out;
}
