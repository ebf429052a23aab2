// wnld:Lqd645r "Liquidacion Definitiva de Prestaciones Sociales": the settlement document of
// every settlement in range but the automatic re-settlements, in any state. Its export sums
// the printed lines per employee and concept.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "documents/documents.h"
#include "documents/report_values.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_run.h"
#include "platform/rt/text.h"
#include "suite/siblings/kllq.h"

namespace documents {
namespace {

const report::Layout& layout() {
  static const report::Layout l = document_layout({.name = "wnld:Lqd645r",
                                                   .reference = "Ref - wnld:Lqd645r",
                                                   .subtitle = "Detalladas General"});
  return l;
}

struct ConceptTotal {
  double days = 0, hours = 0, earned = 0, deducted = 0, base = 0;
};

// An employee's name once, not once per concept: a mass termination sums many.
struct EmployeeTotals {
  std::string name;
  std::map<std::string, ConceptTotal> concepts;  // by code
};

void work(ReportRun& run) {
  // By employee and concept, in code order.
  std::map<std::string, EmployeeTotals> totals;
  std::map<std::string, std::string> descriptions;  // a concept's, once
  const auto not_automatic = [](Statement& s) { s.add(" LQE.INDRELIQ <> ").literal("1"); };
  DocumentKind kind{.list_clause =
                        [&](Statement& s) {
                          not_automatic(s);
                          in_range(s, run.scope());
                          s.conditions(true);
                        },
                    .header_clause = not_automatic};
  const auto hundredths = [](double v) { return rt::to_text(std::round(v * 100) / 100); };
  const auto whole = [](double v) { return std::to_string(kllq::whole_amount(v)); };
  // The rows of the sums kept, in code order; false once the run stops.
  const auto flush = [&] {
    for (const auto& [code, employee] : totals)
      for (const auto& [cpt_code, t] : employee.concepts) {
        if (!run.tick()) return false;
        run.export_row({code, employee.name, cpt_code, descriptions.at(cpt_code),
                        hundredths(t.days), hundredths(t.hours), whole(t.earned), whole(t.deducted),
                        whole(t.base)});
      }
    totals.clear();
    return true;
  };
  // When the documents come in employee code order no later line adds to an employee done:
  // its rows go out at the next employee, and a mass termination keeps one employee's sums.
  std::optional<bool> in_order;
  kind.on_line = [&](const PrintedLine& line) {
    if (!in_order) {
      const auto& entries = run.documents().entries();
      in_order = std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return rt::clip(a.EMPLEADO) < rt::clip(b.EMPLEADO);
      });
    }
    std::string code = rt::clip(LQD.EMPLEADO.text());
    if (*in_order && !totals.empty() && totals.rbegin()->first != code && !flush()) return;
    auto [employee, new_employee] = totals.try_emplace(std::move(code));
    if (new_employee) employee->second.name = rt::cut(rt::clip(line.name), 30);
    const std::string cpt_code = rt::clip(LQD.CONCEPTO.text());
    auto [it, added] = employee->second.concepts.try_emplace(cpt_code);
    ConceptTotal& t = it->second;
    if (added) {
      descriptions.try_emplace(cpt_code, rt::cut(rt::clip(line.concept_description), 30));
      t.base = LQD.SAL_PRO.value();  // a base salary, not an amount that adds up
    }
    t.days += LQD.DIAS_PORC.value();
    t.hours += LQD.HORAS.value();
    t.earned += line.earned;
    t.deducted += line.deducted;
  };
  print_settlement_documents(run, kind);
  if (run.failed() || run.cancelled()) return;
  flush();
}

}  // namespace

const ReportDefinition kLqd645r = make_definition("wnld:Lqd645r", layout,
                                                  {{"Codigo", "@S20"},
                                                   {"Nombre", "@S30"},
                                                   {"Id Concepto", "@S4"},
                                                   {"Descripcion", "@s30"},
                                                   {"Dias %", "@n7.2"},
                                                   {"Horas", "@n6.2"},
                                                   {"Devengado", "@n-16"},
                                                   {"Deduciones", "@n-16"},
                                                   {"Salario Base Liquidacion", "@n-16"}});

void lqd645r_work(ReportRun& run) {
  work(run);
}

}  // namespace documents

void wnld_Lqd645r() {
  documents::run_report(documents::kLqd645r, documents::lqd645r_work);
}
