// wnld:Lqd650r: the settlement document of the closed settlements that are no
// re-settlement, on letter paper, with the authorisation text of the user variable
// "Autorizar". Its export has one row per printed line with the document's figures.
#include <vector>

#include "documents/documents.h"
#include "documents/report_values.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_run.h"
#include "platform/rt/text.h"

namespace documents {
namespace {

const report::Layout& layout() {
  static const report::Layout l = document_layout({.name = "wnld:Lqd650r",
                                                   .letter = true,
                                                   .reference = "Ref - Wnld:lqd650r",
                                                   .subtitle = "Detalldas Confirmadas",
                                                   .job_caption = true,
                                                   .full_cost_centre = true,
                                                   .concept_one_line = true,
                                                   .base_picture = "@n14",
                                                   .authorisation = true});
  return l;
}

void work(ReportRun& run) {
  std::vector<std::vector<std::string>> pending;  // the rows of the document printing
  const auto not_resettlement = [](Statement& s) {
    s.add(" LQE.INDRELIQ NOT IN(").literal("1").add(",").literal("2").add(")");
  };
  DocumentKind kind{.list_clause =
                        [&](Statement& s) {
                          not_resettlement(s);
                          in_range(s, run.scope());
                          s.add(" AND LQE.ESTADO  = ").literal("2").conditions(true);
                        },
                    .header_clause =
                        [&](Statement& s) {
                          not_resettlement(s);
                          s.add(" AND  LQE.ESTADO = ").literal("2").add(" ");
                        },
                    .confirmed = true,
                    .job_switch = true};
  kind.on_line = [&](const PrintedLine& line) { pending.push_back(line_export_row(line)); };
  // A document's rows carry its closing figures, so they are complete only at its closing.
  kind.on_document = [&](const DocumentFigures& f) {
    for (auto& row : pending) {
      row[kExportNet] = rt::to_text(f.net);
      row[kExportPartial] = rt::to_text(f.partial);
      row[kExportToPay] = rt::to_text(f.to_pay);
      row[kExportLabel] = f.label;
      run.export_row(row);
    }
    pending.clear();
  };
  print_settlement_documents(run, kind);
}

}  // namespace

const ReportDefinition kLqd650r = make_definition("wnld:Lqd650r", layout, line_export_columns());

void lqd650r_work(ReportRun& run) {
  work(run);
}

}  // namespace documents

void wnld_Lqd650r() {
  documents::run_report(documents::kLqd650r, documents::lqd650r_work);
}
