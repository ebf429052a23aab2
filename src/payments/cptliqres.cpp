// KLLD:CptLiqRes, "Planilla de Pago de Liquidación Definitivas Resumida": the lines of the
// detailed sheet, printed as one line per run of an employee's lines (the employee's footer),
// and a ".syt" line and an export row per employee and retirement date with all its sums.
#include <map>
#include <utility>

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

// A row of the file and of the export: one employee and retirement date.
struct Settled {
  std::string nombres;
  rt::Date antiguedad = 0;
  double salario = 0;  // the settlement's monthly salary, not summed
  Cents horas, valor, vlr_ded, neto;
};

}  // namespace

const documents::ReportDefinition kCptLiqRes =
    documents::make_definition("KLLD:CptLiqRes", cptliqres_layout,
                               {{"EMPLEADO", "@s20"},
                                {"NOMBRES", "@s30"},
                                {"F_LIQ", "@d17"},
                                {"F_ANTIGUEDAD", "@d17"},
                                {"SAL_PRO", "@n-17.2"},
                                {"HORAS", "@n-10.2"},
                                {"VALOR", "@n-17.2"},
                                {"VLR_DED", "@n-17.2"},
                                {"NETO", "@n-17.2"}});

void cptliqres_work(documents::ReportRun& run) {
  const documents::ReportScope& scope = run.scope();
  report::Report& r = run.report();
  set_page_values(run);
  const bool every_state = all_states(scope.state_code);
  // The run of lines of one settlement being read: its employee and retirement date, and
  // whether its header, state and employee let it in.
  std::string previous;
  rt::Date previous_retiro = 0;
  bool refused = false;
  std::string nombres;
  rt::Date antiguedad = 0;
  double salario = 0;
  std::map<std::pair<std::string, rt::Date>, Settled> rows;

  KeyedReads reads;
  const bool walked = run.walk(LQD, sheet_statement(scope), documents::OnFailure{}, [&] {
    if (in_kind()) return true;
    if (LQD.EMPLEADO.text() != previous || LQD.F_RETIRO.value() != previous_retiro) {
      previous = LQD.EMPLEADO.text();
      previous_retiro = LQD.F_RETIRO.value();
      refused = true;
      if (!reads.header(LQD.CNS_LQE.value())) return true;
      if (every_state && !listed_state(LQE.ESTADO.text())) return true;
      EMP.clear();
      EMP.EMPLEADO = LQD.EMPLEADO.text();
      if (!EMP.get(EMP.EMPLLAVE)) return true;
      refused = false;
      nombres = rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35);
      antiguedad = EMP.F_ANTIGUEDAD.value();
      salario = LQE.SAL_BAS_MES.value();
    } else if (refused) {
      return true;
    }
    run.user_string(nombres);
    if (!reads.concept_row(LQD.CONCEPTO.text())) return true;
    const LineValues v = line_values();
    KLLD_DISRMPTO();
    reads.branch(LQD.SUCURSALAMA.text());

    r.set("RPMTO", GLO.RPMTO.text());
    r.set("CAMRPMTO", GLO.CAMRPMTO.text());
    r.set("DESCPMTO", GLO.DESCPMTO.text());
    r.set("EMPLEADO", LQD.EMPLEADO.text());
    r.set("NOMBRES", nombres);
    r.set("F_RETIRO", LQD.F_RETIRO.value());
    r.set("F_ANTIGUEDAD", antiguedad);
    r.set("SAL_BAS_MES", salario);
    r.set("SUCURSAL", SUC.SUCURSAL.text());
    r.set("SUC_DESCRIPCION", SUC.DESCRIPCION.text());
    r.set("VALOR", v.valor);
    r.set("VLR_DED", v.vlr_ded);
    r.set("NETO", v.neto);
    r.print("detalle");

    auto [at, created] = rows.try_emplace({rt::clip(LQD.EMPLEADO.text()), LQD.F_RETIRO.value()});
    Settled& e = at->second;
    if (created) {
      e.nombres = rt::cut(nombres, 30);
      e.antiguedad = antiguedad;
      e.salario = salario;
    }
    e.horas.add(LQD.HORAS.value());
    e.valor.add(v.valor);
    e.vlr_ded.add(v.vlr_ded);
    e.neto.add(v.neto);
    return true;
  });
  if (!walked) return;
  for (const auto& [k, e] : rows) {
    if (!run.tick()) return;
    run.export_row({k.first, e.nombres, std::to_string(k.second), std::to_string(e.antiguedad),
                    Cents::of(e.salario).digits(), e.horas.digits(), e.valor.digits(),
                    e.vlr_ded.digits(), e.neto.digits()});
    if (!run.syt({k.first, e.nombres, rt::format(k.second, "@d6."),
                  rt::format(e.antiguedad, "@d6."), rt::format(e.salario, "@n015"),
                  rt::format(e.horas.value(), "@n010"), rt::format(e.valor.value(), "@n015"),
                  rt::format(e.vlr_ded.value(), "@n015"), rt::format(e.neto.value(), "@n015")}))
      return;
  }
}

}  // namespace payments

void KLLD_CptLiqRes() {
  documents::run_report(payments::kCptLiqRes, payments::cptliqres_work);
}
