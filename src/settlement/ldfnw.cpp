// The computation library's entry: which headers, which concepts, and the data of each
// header that the formulas (ldfnw_formulas.cpp) are fed with.
#include <algorithm>
#include <cstdint>
#include <map>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "settlement/settlement.h"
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

// The yearly values the transport allowance needs (the suite's ESSO).
constexpr std::string_view kMinimumSalary = "SALARIOS";
constexpr std::string_view kTransportAllowance = "AUXTRANSPORTE";
// The contribution rate of a health or pension concept, in percent; when the concept has
// none, the run's setting of its kind (4% each by default).
constexpr std::string_view kContributionRate = "Ldf:PorcAporte";

std::string in_list(const std::vector<std::string>& codes) {
  std::string out;
  for (const std::string& c : codes) out += (out.empty() ? "" : ",") + FNSQLFMT(c);
  return "(" + out + ")";
}

double setting_rate(Formula f) {
  const bool health = f == Formula::Health;
  return rt::to_number(LEERVSV(health ? "Ldf:PorcSalud" : "Ldf:PorcPension", 0,
                               health ? "Porcentaje del aporte a salud en la liquidacion definitiva"
                                      : "Porcentaje del aporte a pension en la liquidacion "
                                        "definitiva",
                               "Numerica", "4"));
}

class Computation {
 public:
  explicit Computation(const std::vector<Concept>& tab_c) {
    for (const Concept& c : tab_c)
      (formula_of_policy(c.POL_DEF) ? concepts_ : unknown_).push_back(c);
    std::stable_sort(concepts_.begin(), concepts_.end(),
                     [](const Concept& a, const Concept& b) { return a.PRIORIDAD < b.PRIORIDAD; });
    for (const Concept& c : concepts_)
      if (formula_of_policy(c.POL_DEF) == Formula::Salary) salary_concepts_.push_back(c.CONCEPTO);
  }

  // The header in the LQE buffer; only_concept blank for all of them.
  void header(const std::string& only_concept, Outcome& out) {
    const std::string who =
        fmt::format("Liquidacion {} del empleado {}: ", LQE.CNS.value(), LQE.EMPLEADO.text());
    std::string why;
    const int before = out.lines;
    const size_t notes_before = out.notes.size();
    db::Transaction tx;
    const Step step = lines_of_header(only_concept, out, why);
    if (step != Step::Written) {
      tx.rollback();
      out.lines = before;
      out.notes.resize(notes_before);
      (step == Step::Refused ? out.refusals : out.failures).push_back(who + why);
      return;
    }
    if (!tx.commit()) {
      out.lines = before;
      out.notes.resize(notes_before);
      out.failures.push_back(who + tx.status().driver);
      return;
    }
    for (size_t i = notes_before; i < out.notes.size(); ++i) out.notes[i] = who + out.notes[i];
    ++out.settlements;
    if (only_concept.empty() && shared::held_lines(LQE) == 0)
      out.refusals.push_back(who + "no quedo ninguna linea: " + no_lines_reason());
  }

 private:
  enum class Step { Written, Refused, Failed };

  Step lines_of_header(const std::string& only_concept, Outcome& out, std::string& why) {
    FNSQLFMT(LQE.EMPLEADO.text());
    if (kllq::last_literal_refused()) {
      why = "el codigo del empleado no es un texto valido";
      return Step::Failed;
    }
    Basis b = basis();
    // Without a salary or a retirement date no formula can be applied: the lines stay.
    if (b.salary <= 0 || b.retirement <= 0) {
      why = b.salary <= 0 ? "no tiene salario mensual (LQE:SAL_BAS_MES ni EMP:SALARIO)"
                          : "no tiene fecha de retiro";
      return Step::Refused;
    }
    const std::string cond = shared::header_lines_condition(LQE, kllq::date_picture());
    // The concepts this run recomputes; a transport allowance whose yearly values are not
    // known is kept as it is.
    std::vector<const Concept*> todo;
    std::vector<std::string> codes;
    for (const Concept& c : concepts_) {
      if (!only_concept.empty() && !rt::equal_clipped(c.CONCEPTO, only_concept)) continue;
      if (formula_of_policy(c.POL_DEF) == Formula::Transport && !b.transport) {
        out.notes.push_back(
            fmt::format("el concepto {} (politica {}) no se calcula: faltan el salario minimo o el "
                        "auxilio de transporte del año {} (ESSO {} y {}); se conserva su linea",
                        rt::clip(c.CONCEPTO), rt::trim(c.POL_DEF), rt::year(b.retirement),
                        kMinimumSalary, kTransportAllowance));
        continue;
      }
      todo.push_back(&c);
      codes.push_back(rt::clip(c.CONCEPTO));
    }
    if (!codes.empty()) {
      const std::string del = "DELETE FROM LQD WHERE " + cond +
                              " AND LQD.MANUAL_ = " + FNSQLFMT(" ") + " AND LQD.CONCEPTO IN " +
                              in_list(codes);
      if (db::Status st = db::execute(del); st.code != db::kOk) {
        why = st.driver;
        return Step::Failed;
      }
    }
    const auto revised = revised_values(LQE);
    // The contributions go last: they are taken on the salary lines the settlement holds.
    for (const bool contributions : {false, true}) {
      if (contributions && !salary_concepts_.empty())
        b.salary_lines = db::scalar_number("SELECT SUM(LQD.VALOR) FROM LQD WHERE " + cond +
                                           " AND LQD.CONCEPTO IN " + in_list(salary_concepts_));
      for (const Concept* c : todo) {
        const Formula f = *formula_of_policy(c->POL_DEF);
        if (is_contribution(f) != contributions) continue;
        Basis cb = b;
        if (f == Formula::Indemnity)
          cb.indemnity = motive_listed(VARCPTGEN(c->CONCEPTO, "", "", kIndemnityMotives),
                                       LQE.MOT_RETIRO.text());
        if (is_contribution(f)) {
          const std::string own = VARCPTGEN(c->CONCEPTO, "", "", kContributionRate);
          cb.rate = rt::trim(own).empty() ? run_rate(f) : rt::to_number(own);
        }
        const auto line = compute(f, cb);
        if (!line) continue;
        LQD.clear();
        if (auto r = revised.find(rt::clip(c->CONCEPTO)); r != revised.end()) {
          LQD.VALOR_RELIQ = r->second.first;
          LQD.HORAS_RELIQ = r->second.second;
        }
        if (!GRABARLQD(c->CONCEPTO, line->base, line->value, 0, line->days_or_rate, {})) {
          why = "concepto " + rt::clip(c->CONCEPTO) + ": " + LQD.error() + " " + LQD.driver_error();
          return Step::Failed;
        }
        ++out.lines;
      }
    }
    if (only_concept.empty()) kept_unknown(cond, out);
    return Step::Written;
  }

  // A computed line of a concept whose policy the library has no formula for stays, named in
  // the log.
  void kept_unknown(const std::string& cond, Outcome& out) {
    if (unknown_.empty()) return;
    std::vector<std::string> codes;
    for (const Concept& c : unknown_) codes.push_back(rt::clip(c.CONCEPTO));
    db::Table<LQDRecord> t;
    if (!t.sql("SELECT * FROM LQD WHERE " + cond + " AND LQD.MANUAL_ = " + FNSQLFMT(" ") +
               " AND LQD.CONCEPTO IN " + in_list(codes) + " ORDER BY LQD.CONCEPTO"))
      return;
    std::string last;
    while (t.next()) {
      const std::string code = rt::clip(t.CONCEPTO.text());
      if (code == last) continue;
      last = code;
      const auto c = std::find_if(unknown_.begin(), unknown_.end(),
                                  [&](const Concept& u) { return rt::clip(u.CONCEPTO) == code; });
      out.notes.push_back(fmt::format(
          "el concepto {} (politica {}) no tiene formula en la liquidacion; se conserva su linea",
          code, rt::trim(c->POL_DEF)));
    }
  }

  // The run's setting of a contribution rate, read once per run.
  double run_rate(Formula f) {
    auto it = rates_.find(f);
    if (it == rates_.end()) it = rates_.emplace(f, setting_rate(f)).first;
    return it->second;
  }

  std::string no_lines_reason() const {
    if (concepts_.empty()) return "ningun concepto tiene una politica que la liquidacion calcule";
    return "ninguna politica dio valor con sus fechas, dias y salario";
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
    b.paid_through = LQE.F_ULP;
    // Days of service: as the register holds them, else counted from the dates; the days
    // the header discounts (unpaid leave) do not count.
    const double served =
        LQE.TIEMP_SERV > 0 ? LQE.TIEMP_SERV.value() : days360(b.start, b.retirement);
    b.service_days = std::max(0.0, served - LQE.TIEMP_DSCTO);
    b.holidays_taken = db::scalar_number("SELECT SUM(VAC.DIAS_T) FROM VAC WHERE VAC.EMPLEADO = " +
                                         FNSQLFMT(LQE.EMPLEADO.text()));
    // The transport allowance is owed up to twice the legal minimum of the retirement year.
    const int year = rt::year(b.retirement);
    const double minimum = LEERESSO_P(year, kMinimumSalary);
    const double allowance = LEERESSO_P(year, kTransportAllowance);
    if (minimum > 0 && allowance > 0) b.transport = b.salary <= 2 * minimum ? allowance : 0.0;
    return b;
  }

  std::vector<Concept> concepts_;
  std::vector<Concept> unknown_;
  std::vector<std::string> salary_concepts_;
  std::map<Formula, double> rates_;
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
  // Their numbers only: each header is read when its turn comes.
  std::vector<int32_t> numbers;
  const db::Status read = shared::header_numbers(
      "SELECT LQE.CNS FROM LQE WHERE LQE.ESTADO = " + FNSQLFMT(state) +
          " AND LQE.INDRELIQ NOT IN (" + FNSQLFMT(shared::kReliqManual) + "," +
          FNSQLFMT(shared::kReliqTaxi) + ")" + shared::header_restrictions() + " ORDER BY LQE.CNS",
      numbers);
  if (read.code != db::kOk) {
    out.failures.push_back(read.driver);
    return out;
  }
  const LQERecord kept = LQE;
  for (const int32_t n : numbers)
    if (shared::read_header(n)) run.header({}, out);
  LQE = kept;
  return out;
}
