// KLLD:CptLiqDef, "Planilla de Pago de Liquidación Definitivas": one statement over the lines
// of the settlements in range and state (and concept range when the launcher asks), a detail
// per line in concept order under the employee's heading, the employee's and the break's
// totals, a ".syt" line per detail, and export rows summed per employee, concept,
// settlement date and seniority date.
#include <map>
#include <tuple>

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
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace payments {
namespace {

// An export row: an employee's concept on one settlement date and seniority date.
using ExportKey = std::tuple<std::string, std::string, rt::Date, rt::Date>;
struct ExportSums {
  std::string nombres, descripcion;
  Cents horas, valor, vlr_ded, sal_pro, neto;
};

// The employee's branch in the contract history: the row of the retirement date. False when
// the statement failed (the run has failed then).
bool contract_branch(documents::ReportRun& run, std::string& branch) {
  // Bound: one shape for every employee, prepared once per run.
  documents::Statement sql(run.scope());
  sql.add(" SELECT * FROM SMR  WHERE  SMR.CODIGOEMP = ")
      .value(EMP.EMPLEADO.text())
      .add(" ORDER BY SMR.FCH_RET");
  bool found = false;
  documents::OnFailure on_failure;
  on_failure.table = " SMR ";
  return run.walk(SMR, sql, on_failure, [&] {
    if (!found && SMR.FCH_RET.value() == LQE.F_RETIRO.value()) {
      branch = rt::cut(SMR.SUCURSALAMA.text(), 12);
      found = true;
    }
    return true;
  });
}

}  // namespace

const documents::ReportDefinition kCptLiqDef =
    documents::make_definition("KLLD:CptLiqDef", cptliqdef_layout,
                               {{"EMPLEADO", "@s20"},
                                {"NOMBRES", "@s30"},
                                {"F_LIQ", "@d17"},
                                {"F_ANTIGUEDAD", "@d17"},
                                {"CONCEPTO", "@s5"},
                                {"DESCRIPCION", "@s30"},
                                {"HORAS", "@n-10.2"},
                                {"VALOR", "@n-17.2"},
                                {"VLR_DED", "@n-17.2"},
                                {"SAL_PRO", "@n-17.2"},
                                {"NETO", "@n-17.2"}});

void cptliqdef_work(documents::ReportRun& run) {
  const documents::ReportScope& scope = run.scope();
  report::Report& r = run.report();
  set_page_values(run);
  const bool contracts =
      rt::upper(rt::clip(LEERVSV("Fc025:Mnj_Contrat", 0, "Maneja contratos directos Directo",
                                 "Alfanumerica", "N"))) == "S";
  const bool every_state = all_states(scope.state_code);
  std::string previous;  // the employee of the last line whose employee was read
  std::string nombres;
  rt::Date antiguedad = 0;
  std::map<ExportKey, ExportSums> rows;

  KeyedReads reads;
  const bool walked = run.walk(LQD, sheet_statement(scope), documents::OnFailure{}, [&] {
    if (in_kind()) return true;
    if (!reads.header(LQD.CNS_LQE.value())) return true;
    if (every_state && !listed_state(LQE.ESTADO.text())) return true;
    std::string branch = rt::cut(LQD.SUCURSALAMA.text(), 12);
    if (LQD.EMPLEADO.text() != previous) {
      EMP.clear();
      EMP.EMPLEADO = LQD.EMPLEADO.text();
      if (!EMP.get(EMP.EMPLLAVE)) return true;
      nombres = rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35);
      previous = LQD.EMPLEADO.text();
      antiguedad = EMP.F_ANTIGUEDAD.value();
      if (contracts) {
        // A direct contract starts with the settlement: its entry date is the seniority.
        antiguedad = LQE.F_INGRESO.value();
        EMP.F_ANTIGUEDAD = antiguedad;
        if (!contract_branch(run, branch)) return false;
      }
    }
    run.user_string(nombres);
    if (!reads.concept_row(LQD.CONCEPTO.text())) return true;
    const LineValues v = line_values();
    KLLD_DISRMPTO();
    reads.branch(branch);

    r.set("RPMTO", GLO.RPMTO.text());
    r.set("CAMRPMTO", GLO.CAMRPMTO.text());
    r.set("DESCPMTO", GLO.DESCPMTO.text());
    r.set("EMPLEADO", LQD.EMPLEADO.text());
    r.set("NOMBRES", nombres);
    r.set("F_LIQ", LQE.F_LIQ.value());
    r.set("F_ANTIGUEDAD", antiguedad);
    r.set("F_RETIRO", LQD.F_RETIRO.value());
    r.set("DIAS_P_C", LQE.DIAS_P_C.value());
    r.set("SAL_BAS_MES", LQE.SAL_BAS_MES.value());
    r.set("SUCURSAL", SUC.SUCURSAL.text());
    r.set("SUC_DESCRIPCION", SUC.DESCRIPCION.text());
    r.set("CONCEPTO", LQD.CONCEPTO.text());
    r.set("DESCRIPCION", CPT.DESCRIPCION.text());
    r.set("HORAS", LQD.HORAS.value());
    r.set("VALOR", v.valor);
    r.set("VLR_DED", v.vlr_ded);
    r.set("SAL_PRO", LQD.SAL_PRO.value());
    r.set("NETO", v.neto);
    r.print("detalle");

    auto [at, created] =
        rows.try_emplace({rt::clip(LQD.EMPLEADO.text()), rt::clip(LQD.CONCEPTO.text()),
                          LQE.F_LIQ.value(), antiguedad});
    ExportSums& e = at->second;
    if (created) {
      e.nombres = rt::cut(nombres, 30);
      e.descripcion = rt::cut(rt::clip(CPT.DESCRIPCION.text()), 30);
    }
    e.horas.add(LQD.HORAS.value());
    e.valor.add(v.valor);
    e.vlr_ded.add(v.vlr_ded);
    e.sal_pro.add(LQD.SAL_PRO.value());
    e.neto.add(v.neto);

    return run.syt({LQD.EMPLEADO.text(), nombres, rt::format(LQD.F_RETIRO.value(), "@d6."),
                    rt::format(LQE.F_LIQ.value(), "@d6."), rt::format(antiguedad, "@d6."),
                    rt::format(LQE.F_INGRESO.value(), "@d6."),
                    rt::format(LQE.DIAS_P_C.value(), "@n010"),
                    rt::format(LQE.SAL_BAS_MES.value(), "@n015"), LQD.CONCEPTO.text(),
                    CPT.DESCRIPCION.text(), rt::format(LQD.HORAS.value(), "@n6.2"),
                    rt::format(v.valor, "@n015"), rt::format(v.vlr_ded, "@n015"),
                    rt::format(LQD.SAL_PRO.value(), "@n015"), rt::format(v.neto, "@n015")});
  });
  if (!walked) return;
  for (const auto& [k, e] : rows) {
    if (!run.tick()) return;
    run.export_row({std::get<0>(k), e.nombres, std::to_string(std::get<2>(k)),
                    std::to_string(std::get<3>(k)), std::get<1>(k), e.descripcion, e.horas.digits(),
                    e.valor.digits(), e.vlr_ded.digits(), e.sal_pro.digits(), e.neto.digits()});
  }
}

}  // namespace payments

void KLLD_CptLiqDef() {
  documents::run_report(payments::kCptLiqDef, payments::cptliqdef_work);
}
