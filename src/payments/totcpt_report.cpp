// KLLD:TotCptLiqDef, "Total de Conceptos de Liquidacion Definitiva": one statement over the
// lines of the settlements in range and state within the concept range, a printed line per
// concept of each classification group, a ".syt" line per line that passed every rule (after
// its accented header), and an export row per concept with its exact sums.
#include <map>

#include "classification/classification.h"
#include "payments/cptliqdef_sheet.h"
#include "payments/cptliqdef_statement.h"
#include "payments/payments.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace payments {
namespace {

struct ConceptSums {
  std::string descripcion;
  Cents horas, valor, vlr_ded, neto;
};

}  // namespace

const documents::ReportDefinition kTotCptLiqDef =
    documents::make_definition("KLLD:TotCptLiqDef", totcpt_layout,
                               {{"Id Concepto", "@s50"},
                                {"Descripcion", "@s50"},
                                {"Horas", "@n6.2"},
                                {"Devengado", "@n-14"},
                                {"Deducciones", "@n-14"},
                                {"Neto", "@n-14"}});

void totcpt_work(documents::ReportRun& run) {
  const documents::ReportScope& scope = run.scope();
  report::Report& r = run.report();
  set_page_values(run);
  const bool every_state = all_states(scope.state_code);
  if (!run.syt({"Rompimiento", "Campo Rompimiento", "Descripción Rompimiento", "Horas", "Valor",
                "Valor Deducción", "Neto"}))
    return;
  std::map<std::string, ConceptSums> concepts;

  KeyedReads reads;
  // The employee is read when the lines move on to another one; nothing in between changes
  // the buffer.
  std::string employee;
  bool employee_found = false;
  const bool walked = run.walk(LQD, totals_statement(scope), documents::OnFailure{}, [&] {
    if (in_kind()) return true;
    if (!reads.header(LQD.CNS_LQE.value())) return true;
    if (employee.empty() || LQD.EMPLEADO.text() != employee) {
      employee = LQD.EMPLEADO.text();
      EMP.clear();
      EMP.EMPLEADO = employee;
      employee_found = EMP.get(EMP.EMPLLAVE);
    }
    if (!employee_found) return true;
    if (every_state && !listed_state(LQE.ESTADO.text())) return true;
    if (!reads.concept_row(LQD.CONCEPTO.text())) return true;
    const LineValues v = line_values();
    KLLD_DISRMPTO();
    r.set("RPMTO", GLO.RPMTO.text());
    r.set("CAMRPMTO", GLO.CAMRPMTO.text());
    r.set("DESCPMTO", GLO.DESCPMTO.text());
    r.set("CONCEPTO", LQD.CONCEPTO.text());
    r.set("DESCRIPCION", CPT.DESCRIPCION.text());
    r.set("HORAS", LQD.HORAS.value());
    r.set("VALOR", v.valor);
    r.set("VLR_DED", v.vlr_ded);
    r.set("NETO", v.neto);
    r.print("detalle");
    run.user_string("");

    auto [at, created] = concepts.try_emplace(rt::cut(rt::clip(LQD.CONCEPTO.text()), 5));
    ConceptSums& c = at->second;
    if (created) c.descripcion = rt::cut(rt::clip(CPT.DESCRIPCION.text()), 50);
    c.horas.add(LQD.HORAS.value());
    c.valor.add(v.valor);
    c.vlr_ded.add(v.vlr_ded);
    c.neto.add(v.neto);

    return run.syt({GLO.RPMTO.text(), GLO.CAMRPMTO.text(), GLO.DESCPMTO.text(),
                    rt::format(LQD.HORAS.value(), "@n6.2"), rt::format(v.valor, "@n014"),
                    rt::format(v.vlr_ded, "@n014"), rt::format(v.neto, "@n014")});
  });
  if (!walked) return;
  for (const auto& [code, c] : concepts) {
    if (!run.tick()) return;
    run.export_row({code, c.descripcion, c.horas.digits(), c.valor.digits(), c.vlr_ded.digits(),
                    c.neto.digits()});
  }
}

}  // namespace payments

void KLLD_TotCptLiqDef() {
  documents::run_report(payments::kTotCptLiqDef, payments::totcpt_work);
}
