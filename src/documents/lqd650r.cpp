// wnld:Lqd650r: the settlement document of the closed settlements that are no
// re-settlement, on letter paper, with the authorisation text of the user variable
// "Autorizar". Its export has one row per printed line with the document's figures.
#include <vector>

#include "documents/documents.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_run.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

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

// The columns of the document's figures, filled when the document closes.
constexpr size_t kNet = 24, kPartial = 25, kToPay = 26, kLabel = 27;

void work(ReportRun& run) {
  std::vector<std::vector<std::string>> pending;  // the rows of the document printing
  const auto not_resettlement = [](Statement& s) {
    s.add(" LQE.INDRELIQ NOT IN(").literal("1").add(",").literal("2").add(")");
  };
  DocumentKind kind{.list_clause = not_resettlement,
                    .header_clause =
                        [&](Statement& s) {
                          not_resettlement(s);
                          s.add(" AND  LQE.ESTADO = ").literal("2").add(" ");
                        },
                    .confirmed = true};
  const auto day = [](rt::Date d) { return std::to_string(d); };
  kind.on_line = [&](const PrintedLine& line) {
    pending.push_back({GLO.RPMTO.text(),
                       GLO.CAMRPMTO.text(),
                       GLO.DESCPMTO.text(),
                       rt::clip(line.name),
                       EMP.DOCTO_IDENT.text(),
                       LQE.EMPLEADO.text(),
                       day(LQE.F_LIQ),
                       day(LQE.F_INGRESO),
                       day(LQE.F_RETIRO),
                       EMP.CCOSTO.text(),
                       line.cost_centre_name,
                       line.fund,
                       line.fund_name,
                       LQE.MOT_RETIRO.text(),
                       line.motive_name,
                       EMP.OFICIO.text(),
                       line.job_name,
                       LQD.CONCEPTO.text(),
                       line.concept_description,
                       rt::to_text(LQD.DIAS_PORC.value()),
                       rt::to_text(LQD.HORAS.value()),
                       rt::to_text(line.earned),
                       rt::to_text(line.deducted),
                       rt::to_text(LQD.SAL_PRO.value()),
                       "",
                       "",
                       "",
                       ""});
  };
  // A document's rows carry its closing figures, so they are complete only at its closing.
  kind.on_document = [&](const DocumentFigures& f) {
    for (auto& row : pending) {
      row[kNet] = rt::to_text(f.net);
      row[kPartial] = rt::to_text(f.partial);
      row[kToPay] = rt::to_text(f.to_pay);
      row[kLabel] = f.label;
      run.export_row(row);
    }
    pending.clear();
  };
  print_settlement_documents(run, kind);
}

}  // namespace

const ReportDefinition kLqd650r{
    .procedure = "wnld:Lqd650r",
    .layout = layout,
    .index_line = "#REPORT,AT(262,1715,8000,8708),PAPER(PAPER:LETTER)#DETAIL,AT(,,,3731)",
    .export_columns = {{"RPMTO", "@S20"},
                       {"CAMRPMTO", "@S20"},
                       {"DESCPMTO", "@S20"},
                       {"Nombre", "@s20"},
                       {"DOCTO_IDENT", "@s20"},
                       {"CóDIGO DEL EMPLEADO", "@s20"},
                       {"FECHA DE LIQUIDACIóN", "@d6."},
                       {"FECHA DE INGRESO", "@d6."},
                       {"FECHA DE RETIRO", "@d6."},
                       {"CCOSTO", "@s20"},
                       {"DESCRIPCION", "@s60"},
                       {"FONDO", "@s2"},
                       {"DESCRIPCION", "@s30"},
                       {"MOTIVO DE RETIRO", "@s2"},
                       {"MOTIVO", "@s20"},
                       {"OFICIO", "@s12"},
                       {"DESCRIPCION", "@s150"},
                       {"CONCEPTO", "@s4"},
                       {"DESCRIPCION", "@s60"},
                       {"DIAS_PORC", "@n7.2"},
                       {"Horas", "@s20"},
                       {"valor", "@n-12"},
                       {"vlr_ded", "@n-12"},
                       {"SAL_PRO", "@n10"},
                       {"neto", "@n-13"},
                       {"vlr_ces_par", "@n10.2"},
                       {"vlr_pag", "@n-13"},
                       {"dsc_liq", "@s20"}},
    .entry5 = "1",
    .export_title = "Reporte Liquidacion Definitiva Confirmada "};

void lqd650r_work(ReportRun& run) {
  work(run);
}

}  // namespace documents

void wnld_Lqd650r() {
  documents::run_report(documents::kLqd650r, documents::lqd650r_work);
}
