// wnld:Lqd645r "Liquidacion Definitiva de Prestaciones Sociales": the settlement document of
// every settlement in range but the automatic re-settlements, in any state. Its export sums
// the printed lines per employee and concept.
#include <cmath>
#include <map>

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
  std::string name, description;
  double days = 0, hours = 0, earned = 0, deducted = 0, base = 0;
};

void work(ReportRun& run) {
  // By employee and concept, in code order.
  std::map<std::pair<std::string, std::string>, ConceptTotal> totals;
  const auto not_automatic = [](Statement& s) { s.add(" LQE.INDRELIQ <> ").literal("1"); };
  DocumentKind kind{.list_clause =
                        [&](Statement& s) {
                          not_automatic(s);
                          in_range(s, run.scope());
                          s.conditions(true);
                        },
                    .header_clause = not_automatic};
  kind.on_line = [&](const PrintedLine& line) {
    auto [it, added] =
        totals.try_emplace({rt::clip(LQD.EMPLEADO.text()), rt::clip(LQD.CONCEPTO.text())});
    ConceptTotal& t = it->second;
    if (added) {
      t.name = rt::cut(rt::clip(line.name), 30);
      t.description = rt::cut(rt::clip(line.concept_description), 30);
      t.base = LQD.SAL_PRO.value();  // a base salary, not an amount that adds up
    }
    t.days += LQD.DIAS_PORC.value();
    t.hours += LQD.HORAS.value();
    t.earned += line.earned;
    t.deducted += line.deducted;
  };
  print_settlement_documents(run, kind);
  if (run.failed() || run.cancelled()) return;
  const auto hundredths = [](double v) { return rt::to_text(std::round(v * 100) / 100); };
  const auto whole = [](double v) { return std::to_string(kllq::whole_amount(v)); };
  for (const auto& [k, t] : totals) {
    if (!run.tick()) return;
    run.export_row({k.first, t.name, k.second, t.description, hundredths(t.days),
                    hundredths(t.hours), whole(t.earned), whole(t.deducted), whole(t.base)});
  }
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
