// LLAMAR_OTRAlIQUIDACION: the own computation of manual re-settlements and "TAXI" settlements.
// The lines are planned in full (spread, day formula, interest rule, total) before anything
// is written, so that a refused settlement keeps the lines it had.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "computation/own_computation.h"
#include "platform/db/scalar.h"
#include "platform/db/table.h"
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/run_log.h"
#include "shared/sql_check.h"
#include "settlement/settlement.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace computation {

// With calendar set, the result is the plain difference of the two day numbers, so 31 for dates 31
// days apart; otherwise days360_between decides. Both dates become doubles before the subtraction,
// so a from later than to gives a negative count.
double day_count(rt::Date from, rt::Date to, bool calendar) {
  if (calendar) return static_cast<double>(to) - static_cast<double>(from);
  return kldfn::days360_between(from, to);
}

namespace {

std::string num(double v) {
  return fmt::format("{}", v);
}

// Flags and codes are compared through this form, so padding and letter case in the stored text do
// not matter.
std::string key(std::string_view s) {
  return rt::upper(rt::trim(s));
}

// A concept variable of the computation; blank when the concept has none.
std::string variable(std::string_view concept_code, std::string_view name) {
  return VARCPTGEN(rt::clip(concept_code), "", "", name);
}

// An entry of QLLQD: one line to write.
struct Entry {
  // Add fills an entry with unrounded figures; Plan later rounds valor and may replace valor,
  // sal_pro and dias_porc on the interest line. dias_trabajados feeds the interest rule and is not
  // passed to GRABARLQD.
  std::string concepto;
  double valor = 0;
  double sal_pro = 0;
  double dias_porc = 0;
  int32_t prioridad = 0;
  double dias_trabajados = 0;
};

struct GroupingRow {
  std::string concepto;
  // A percentage in whole units: 50 means half, and the callers divide by 100.
  double porcent = 0;
};

// Run drives one header in a fixed order: Taxi or Manual fills the queue through Add, Plan sorts,
// rounds and totals it, and Write stores it. The header is taken from the global LQE record, which
// must already hold the settlement.
class OwnComputation {
 public:
  OwnComputation(run::Context& ctx, const OwnInput& in) : ctx_(ctx), in_(in) {}

  bool Run() {
    // TBD:DEBUG: from here to the end of the run every statement is logged.
    ctx_.trace = true;
    cpto_ces_ = rt::cut(VARCPTGEN(in_.cpto_parm, "No", "No", "Ldf:OtrCpto_Ces"), 4);
    cpto_int_ = rt::cut(VARCPTGEN(in_.cpto_parm, "No", "No", "Ldf:OtrCpto_Int"), 4);
    // Turned from a percentage into a fraction here, so 12 becomes 0.12; Plan multiplies by it
    // directly.
    porc_int_ = rt::to_number(VARCPTGEN(in_.cpto_parm, "No", "No", "Ldf:OtrPorc_Int")) / 100;
    employee_ = rt::trim(LQE.EMPLEADO.text());
    const std::string indreliq = key(LQE.INDRELIQ.text());
    taxi_ = indreliq == shared::kReliqTaxi;
    ctx_.line("INICIA LLAMAR_OTRAlIQUIDACION LQE:Empleado " + employee_ + " LQE:INDRELIQ " +
              LQE.INDRELIQ.text());
    ctx_.line(" Concepto de Cesantias Ldf:OtrCpto_Ces " + cpto_ces_);
    ctx_.line(" Concepto de Intereses Ldf:OtrCpto_Int " + cpto_int_ + " Ldf:OtrPorc_Int " +
              num(porc_int_));

    // The key field is filled on a cleared record because get looks the employee up by what the
    // record holds. emp_ stays loaded for the rest of the run and supplies F_ANTIGUEDAD.
    emp_.clear();
    emp_.EMPLEADO = LQE.EMPLEADO.text();
    if (!emp_.get(emp_.EMPLLAVE)) {
      ctx_.line("Para el empleado " + employee_ + " El EMPLEADO NO EXISTE Proceso no continuado ");
      return false;
    }
    if (taxi_) {
      if (!Taxi()) return false;
    } else if (!Manual()) {
      return false;
    }
    const double net = Plan();
    // Tested after Plan, since Plan can also drop lines; this covers both a run that queued
    // nothing and one whose lines were all left out.
    if (queue_.empty()) {
      ctx_.line("*** ERROR  No se crearon Registros de Liquidacion Error Fatal");
      return false;
    }
    // A total of 0 pays nothing: refused as a negative one is.
    if (net <= 0) {
      ctx_.line(" *** ERROR  Valor Neto Negativo Error Fatal");
      return false;
    }
    ctx_.line("ANTES DE GENERAR_LIQUIDCION RECORDS(QLLQD) " + std::to_string(queue_.size()));
    return ctx_.item([&] { return Write(); });
  }

 private:
  // ------------------------------------------------------------------ manual re-settlement
  bool Manual() {
    // Each qualifying line's VALOR is treated as a base amount and spread over the rows of its
    // concept's grouping. A concept that cannot be resolved skips that line only, while a failed
    // query ends the settlement.
    const std::string statement =
        " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
        " LQD.CNS_LQE  = " + std::to_string(LQE.CNS.value());
    ctx_.line("Por_lqd_FOCUM_RELIQ LOC:FILTRADO  " + rt::trim(statement));
    db::Table<LQDRecord> lines;
    ctx_.set_statement(statement);
    const bool sent = lines.sql(statement);
    shared::sql_check(ctx_, lines.status());
    if (!sent) return false;
    int count = 0;
    // Read whole first: the spread reads other tables.
    std::vector<std::pair<std::string, double>> manual;
    // A line takes part when it is not in kind, has a MANUAL_ mark and has a value above 0.
    while (lines.next())
      if (key(lines.ESTADO.text()) != shared::kLineInKind && !lines.MANUAL_.empty() &&
          lines.VALOR > 0)
        manual.emplace_back(lines.CONCEPTO.text(), lines.VALOR.value());
    for (const auto& [concepto, valor] : manual) {
      // Counted before the lookups, so the message after the loop appears only when no line
      // qualified, not when the lines found were skipped.
      ++count;
      cpt_.clear();
      cpt_.CONCEPTO = concepto;
      if (!cpt_.get(cpt_.CPTLLAVE)) {
        ctx_.line(" *** ERROR  Para el empleado " + employee_ + " El concepto " + concepto +
                  " No encontrado Revise " + " loc:filtrado " + rt::trim(statement));
        continue;
      }
      const TabCEntry* c = in_.tab_c.find(concepto);
      if (!c) {
        ctx_.line("*** ERROR ANTES DE LIQUIDACION_MNAUAL Para el empleado " + employee_ +
                  " El concepto " + concepto + " No encontrado Revise EN LA COLA ");
        continue;
      }
      // Kept in the member because Add reads salario_ for the entry's sal_pro; it must be set
      // before any Add for this line.
      salario_ = valor;
      ctx_.line("ANTES DE LIQUIDACION_MNAUAL  TBC:CONCEPTO  " + rt::trim(concepto) + " Salario$ " +
                num(salario_));
      // The value is a whole amount and not a daily rate, so the day factor is neutral.
      dias_ = 1;
      const std::string grouping = rt::cut(variable(concepto, "Ldf:Agrup_BaseReliqm"), 20);
      if (rt::trim(grouping).empty()) {
        ctx_.line("*** ERROR  Revise Ldf:Agrup_BaseReliqm - No Existe Error Fatal EN EL CONCEPTO " +
                  concepto);
        continue;
      }
      StartLine(concepto, grouping);
      const std::vector<GroupingRow>* rows = Grouping(grouping);
      // Null means the read failed. A grouping with no usable rows comes back as an empty list and
      // simply adds nothing.
      if (!rows) return false;
      for (const GroupingRow& r : *rows) {
        // With a value of 1000000 and a row of 10 percent, w is 1000000 * 10 / 100 * 1 = 100000.
        const double w = salario_ * r.porcent / 100 * dias_;
        // The priority is that of the manual line's concept, shared by the rows it spreads to;
        // Taxi uses the priority of the row's own concept.
        Add(r, w, c->PRIORIDAD, dias_);
      }
    }
    if (count == 0)
      ctx_.line(" *** ERROR  Para el empleado " + employee_ +
                " No SE ENCONTRARON CONCEPTOS Revise " + " loc:filtrado " + rt::trim(statement));
    return true;
  }

  // ------------------------------------------------------------------ "TAXI"
  bool Taxi() {
    // In this path dias_ only reaches the opening log line; each row works out its own day count
    // below.
    dias_ = LQE.TIEMP_SERV;
    const std::string grouping = rt::cut(LQE.CONVENIO.text(), 20);
    if (rt::trim(grouping).empty()) {
      ctx_.line("*** ERROR  Revise LQE:CONVENIO - No Existe LA AGRUPACION Error Fatal");
      return false;
    }
    const std::string tipo_salario =
        rt::cut(VARCPTGEN(in_.cpto_parm, "No", "No", "Ldf:TipoSalario"), 5);
    // Any value other than H, blank included, takes the minimum salary from the input.
    if (key(tipo_salario) != "H") {
      salario_ = in_.min_salary;
    } else {
      // Paid by the hour: the monthly salary the header holds.
      salario_ = LQE.SAL_BAS_MES;
      if (salario_ <= 0) {
        ctx_.line("Para el empleado " + employee_ +
                  " La liquidacion TAXI no tiene salario basico mensual (LQE:SAL_BAS_MES) "
                  "Proceso no continuado");
        return false;
      }
    }
    // Remembered for Write, which stores it in the header as SAL_BAS_MES.
    new_salary_ = salario_;
    StartLine("", grouping);
    const std::vector<GroupingRow>* rows = Grouping(grouping);
    if (!rows) return false;
    for (const GroupingRow& r : *rows) {
      const TabCEntry* c = in_.tab_c.find(r.concepto);
      if (!c) {
        ctx_.line("*** ERROR  GENERAR_LIQUIDCION Para el empleado " + employee_ + " El concepto " +
                  r.concepto + " No encontrado Revise ");
        continue;
      }
      cpt_.clear();
      cpt_.CONCEPTO = r.concepto;
      if (!cpt_.get(cpt_.CPTLLAVE)) {
        ctx_.line("*** ERROR  EN CAD Para el empleado " + employee_ + " El concepto " + r.concepto +
                  " No encontrado Revise " + " loc:filtrado " + rt::trim(ctx_.statement()));
        continue;
      }
      // Concepts marked S are not valued here: they are set aside for LDFNW in Write and so take
      // no part in the net that Plan returns.
      if (key(variable(r.concepto, "Ldf:OtrPolNormal")) == "S") {
        library_concepts_.push_back(rt::trim(r.concepto));
        continue;
      }
      // The header's service time is the default. T counts from the seniority date to the
      // retirement date, C from the latest payment of the concept, and J makes either count use
      // calendar days.
      double days = LQE.TIEMP_SERV;
      const std::string mnj = key(variable(r.concepto, "Ldf:OtrMnjDias"));
      const bool calendar = key(variable(r.concepto, "Ldf:OtrTipCld")) == "J";
      if (mnj == "T") days = day_count(emp_.F_ANTIGUEDAD, LQE.F_RETIRO, calendar);
      if (mnj == "C") {
        const auto from = LatestPayment(r.concepto);
        // An unreadable payment history stops the settlement instead of falling back to another
        // start date, which would give a wrong day count.
        if (!from) return false;
        days = day_count(*from, LQE.F_RETIRO, calendar);
      }
      double pag = rt::to_number(variable(r.concepto, "Ldf:OtrDias_Pag"));
      double div = rt::to_number(variable(r.concepto, "Ldf:OtrDias_Div"));
      // A missing or non-positive setting falls back to 30 over 360, which also keeps the division
      // below away from zero.
      if (pag <= 0) pag = 30;
      if (div <= 0) div = 360;
      const double salario_dia = salario_ / 30;
      // For a salary of 1200000 the daily salary is 40000; at 100 percent, 180 days and 30 over
      // 360, w is 40000 * 180 * 30 / 360 = 600000.
      const double w = salario_dia * r.porcent / 100 * days * pag / div;
      ctx_.line(" Por 9  TBC:CONCEPTO " + r.concepto + " w_VLR_LIQ$ " + num(w) + " CAD:Porcent " +
                num(r.porcent) + " DiasTrabajado$ " + num(days) + " TBd:OtrDias_Pag " + num(pag) +
                " TBd:OtrDias_Div " + num(div) + " SalarioDia$ " + num(salario_dia) + " cpt:tipo " +
                cpt_.TIPO.text());
      Add(r, w, c->PRIORIDAD, days);
    }
    return true;
  }

  // The date the days of a 'C' concept count from: the employee's latest payment of it,
  // or the seniority date when there is none. Nullopt when the payments cannot be read.
  std::optional<rt::Date> LatestPayment(const std::string& concepto) {
    const std::string statement =
        "Select * FROM ACU WHERE  ACU.EMPLEADO = " + FNSQLFMT(emp_.EMPLEADO.text()) + " AND " +
        " ACU.CONCEPTO = " + FNSQLFMT(rt::trim(concepto)) + " AND " +
        " ACU.F_P >= " + kllq::date_literal(emp_.F_ANTIGUEDAD, in_.date_picture) + " " +
        " ORDER BY ACU.F_P";
    db::Table<ACURecord> acu;
    ctx_.set_statement(statement);
    const bool sent = acu.sql(statement);
    shared::sql_check(ctx_, acu.status());
    if (!sent) return std::nullopt;
    // Zero stands for no payment found yet; the loop keeps the greatest date, whatever order the
    // rows arrive in.
    rt::Date last = 0;
    while (acu.next()) {
      const rt::Date d = acu.F_P_DATE;
      if (d > last) {
        last = d;
        ctx_.line(" f_CTROL$ " + shared::log_date(last) + " F_ACU$ " + shared::log_date(d));
      }
    }
    if (last == 0) {
      ctx_.line(" pAGOS nO ENCONTRADOS PARA " + rt::trim(statement));
      // With no payment on record, the days run from the seniority date, the same start as a T
      // concept.
      return emp_.F_ANTIGUEDAD.value();
    }
    return last;
  }

  // ------------------------------------------------------------------ shared steps
  void StartLine(const std::string& concepto, const std::string& grouping) {
    ctx_.line("iNICIA lIQUIDACION mANUAL EMPLEADO " + rt::trim(emp_.EMPLEADO.text()) +
              " TBC:CONCEPTO  " + rt::trim(concepto) + " LOC:AGRUPACION " + grouping +
              " Salario$ " + num(salario_) + " DiasTrabajado$ " + num(dias_));
  }

  // The rows of a grouping with a percentage above 0, read once per run of this header.
  const std::vector<GroupingRow>* Grouping(const std::string& grouping) {
    // Callers keep the returned pointer while they loop. That holds because std::map does not move
    // its elements when others are inserted; a container that relocates them would break it.
    if (auto it = groupings_.find(grouping); it != groupings_.end()) return &it->second;
    const std::string statement = "SELECT * FROM CAD  WHERE CAD.CONCEPTO > " + FNSQLFMT("") +
                                  " AND " + "CAD.AGRUPACION = " + FNSQLFMT(rt::trim(grouping)) +
                                  " ORDER BY CAD.CONCEPTO";
    db::Table<CADRecord> cad;
    ctx_.set_statement(statement);
    const bool sent = cad.sql(statement);
    shared::sql_check(ctx_, cad.status());
    // A failed read is not cached, so it cannot later pass for an empty grouping.
    if (!sent) return nullptr;
    std::vector<GroupingRow> rows;
    while (cad.next())
      if (cad.Porcent > 0) rows.push_back({rt::trim(cad.CONCEPTO.text()), cad.Porcent.value()});
    return &groupings_.emplace(grouping, std::move(rows)).first->second;
  }

  // The value step's entry: a new line, or more value and base on the line of the concept.
  void Add(const GroupingRow& r, double w, int32_t prioridad, double days) {
    // One concept gives one line. Bases of 1000000 and 500000 that both spread 10 percent to a
    // concept end as valor 150000 and sal_pro 1500000, while percentage, priority and days stay
    // those of the first.
    const auto it = by_concept_.find(r.concepto);
    if (it == by_concept_.end()) {
      // The size is taken before the push, so it is the index of the new entry. These indexes hold
      // only until Plan sorts the queue, so Add must not be called after that.
      by_concept_.emplace(r.concepto, queue_.size());
      queue_.push_back({r.concepto, w, salario_, r.porcent, prioridad, days});
    } else {
      queue_[it->second].valor += w;
      queue_[it->second].sal_pro += salario_;
    }
    // This total serves the log and uses unrounded values; the figure that decides acceptance is
    // computed afresh in Plan.
    running_net_ += Signed(r.concepto, w);
    ctx_.line("Creando Cola QLLQD:EMPLEADO " + employee_ + " QLLQD:CONCEPTO " + r.concepto +
              " w_VLR_LIQ$ " + num(w) + " w_VLR_LIQ$ " + num(w) + " valor_neto$ " +
              num(running_net_) + " DiasTrabajado$ " + num(days) + " Salario$ " + num(salario_));
  }

  // A line's value counted in the net: deductions subtract. The value itself is stored as
  // it is, as every other writer stores it.
  double Signed(const std::string& concepto, double v) const {
    // A concept absent from the table counts as a deduction here. Plan leaves such lines out
    // before calling this, so that case touches only the running total.
    const TabCEntry* c = in_.tab_c.find(concepto);
    return c && is_earning(c->TIPO) ? v : -v;
  }

  // Orders the lines, applies the interest rule and returns the net of what will be
  // written; the lines whose concept is not in the concept table are left out, with their
  // log line.
  double Plan() {
    // The order matters beyond presentation: the interest rule needs the cesantias line to have
    // been visited already. If the interest line sorts first, it keeps the value Add gave it.
    std::stable_sort(queue_.begin(), queue_.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.prioridad, a.concepto) < std::tie(b.prioridad, b.concepto);
    });
    double valor_ces = 0;
    std::vector<Entry> kept;
    double net = 0;
    for (Entry& e : queue_) {
      if (!in_.tab_c.find(e.concepto)) {
        ctx_.line("*** ERROR  GENERAR_LIQUIDCION Para el empleado " + employee_ + " El concepto " +
                  e.concepto + " No encontrado Revise ");
        continue;
      }
      // Lines are amounts in cents: the voucher made of them must balance.
      e.valor = kldfn::cents(e.valor);
      // The amount is remembered after rounding, so interest is worked out on the figure that will
      // be stored.
      if (key(e.concepto) == key(cpto_ces_)) {
        valor_ces = e.valor;
        ctx_.line(" Concepto de Cesantias Ldf:OtrCpto_Ces " + e.concepto + " Valor_ces$ " +
                  num(valor_ces));
      } else if (key(e.concepto) == key(cpto_int_) && valor_ces > 0) {
        // The value from Add is replaced. With cesantias of 600000, a rate of 0.12 and 180 days,
        // valor is 600000 * 0.12 * 180 / 360 = 36000, sal_pro is 600000 and dias_porc is 0.06.
        e.valor = kldfn::cents(valor_ces * porc_int_ * e.dias_trabajados / 360);
        e.sal_pro = valor_ces;
        e.dias_porc = porc_int_ * e.dias_trabajados / 360;
        ctx_.line(" Concepto de Intereses Ldf:OtrCpto_Int " + e.concepto + " Valor_ces$ " +
                  num(valor_ces) + " QLLQD:VALOR " + num(e.valor) + " Ldf:OtrPorc_Int " +
                  num(porc_int_) + " QLLQD:DiasTrabajados " + num(e.dias_trabajados));
      }
      // Added after rounding and after the interest rule, so the net is the sum of the amounts as
      // written.
      net += Signed(e.concepto, e.valor);
      kept.push_back(e);
    }
    queue_ = std::move(kept);
    return net;
  }

  // Inside the settlement's transaction.
  bool Write() {
    // Removes the earlier computed lines first, so running the settlement again does not double
    // them. Lines with another MANUAL_ value stay.
    const std::string del =
        "DELETE FROM LQD WHERE LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) +
        " AND LQD.CNS_LQE = " + std::to_string(LQE.CNS.value()) +
        " AND LQD.MANUAL_ = " + FNSQLFMT(shared::kLineComputed);
    ctx_.set_statement(del);
    const db::Status st = db::execute(del);
    shared::sql_check(ctx_, st);
    if (st.code != db::kOk) return false;
    if (taxi_) {
      // The header is read again and updated through a separate record; the global LQE takes the
      // new salary only once the put has succeeded.
      db::Table<LQERecord> h;
      h.CNS = LQE.CNS.value();
      if (!h.get(h.LQELLAVE0)) return Failed(h.status());
      h.SAL_BAS_MES = new_salary_;
      if (!h.put()) return Failed(h.status());
      LQE.SAL_BAS_MES = new_salary_;
    }
    for (const std::string& c : library_concepts_) {
      const kldfn::Outcome out =
          LDFNW(kldfn::make_group(in_.scope, in_.aplaza, c), in_.tab_c.for_library());
      // Every message is logged before the outcome is judged, so the log explains a stop. A
      // refusal ends the write even when ok() holds.
      for (const std::string& n : out.notes) ctx_.line(n);
      for (const std::string& f : out.refusals) ctx_.line(f);
      for (const std::string& f : out.failures) ctx_.line(f);
      if (!out.ok() || !out.refusals.empty()) return false;
    }
    for (const Entry& e : queue_) {
      ctx_.line(" ");
      ctx_.line(" ANTES de GrabarLQD  QLLQD:EMPLEADO " + employee_ + " QLLQD:CONCEPTO " +
                e.concepto + " QLLQD:VALOR " + num(e.valor) + " QLLQD:SAL_PRO " + num(e.sal_pro) +
                " QLLQD:DIAS_PORC " + num(e.dias_porc));
      ctx_.line(" ");
      // Cleared for each entry so that no field of the previous line carries over into the next.
      LQD.clear();
      if (!GRABARLQD(e.concepto, e.sal_pro, e.valor, 0, e.dias_porc, ""))
        return Failed(LQD.status());
    }
    return true;
  }

  // Logs the error, records the failure on the context and returns false, so that callers can
  // return its result directly.
  bool Failed(const db::Status& st) {
    ctx_.line(" error " + st.text + " " + st.driver + " " + st.file);
    ctx_.fail("Liquidacion " + std::to_string(LQE.CNS.value()) + " del empleado " + employee_ +
              ": " + st.driver);
    return false;
  }

  run::Context& ctx_;
  // Held by reference, as is the context: both must outlive this object.
  const OwnInput& in_;
  db::Table<EMPRecord> emp_;
  db::Table<CPTRecord> cpt_;
  std::string employee_;
  std::string cpto_ces_, cpto_int_;
  double porc_int_ = 0;
  bool taxi_ = false;
  // Working values: one set per settlement (this object lives for one header).
  double salario_ = 0;
  double dias_ = 0;
  // Set by Taxi and written only for TAXI settlements.
  double new_salary_ = 0;
  double running_net_ = 0;
  std::vector<Entry> queue_;
  std::map<std::string, size_t> by_concept_;
  std::vector<std::string> library_concepts_;
  std::map<std::string, std::vector<GroupingRow>> groupings_;
};

}  // namespace

// A new object for each call means the queue, the totals and the cached groupings start empty for
// every header.
bool own_computation(run::Context& ctx, const OwnInput& in) {
  return OwnComputation(ctx, in).Run();
}

}  // namespace computation
