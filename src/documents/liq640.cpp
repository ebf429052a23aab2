// liq640, "Confirmadas": the employees whose closed settlement falls in the range.
#include "documents/documents.h"
#include "documents/liq630r_liq640.h"

namespace documents {

// Ties the list of confirmed settlements to the shared report frame. The definition gives the
// frame its layout, index line and export columns, and the work passes the confirmed kind to the
// employee list code. The export numbers the columns by their place here, so the values of an
// exported row must keep this order.
const ReportDefinition kLiq640{
    .procedure = "liq640",
    .layout = liq640_layout,
    .index_line = "#REPORT,AT(365,2323,10315,8038),PAPER(PAPER:USER,11000,11000)#DETAIL,AT(,,,238)",
    .export_columns = {{"RPMTO", "@S255"},
                       {"CAMRPMTO", "@S255"},
                       {"DESCPMTO", "@S255"},
                       {"EMPLEADO", "@s20"},
                       {"NOMBRES", "@s35"},
                       {"F_INGRESO", "@d17"},
                       {"F_RETIRO", "@d17"},
                       // Codes and names at their full width.
                       {"OFICIO", "@s20"},
                       {"DESCRIPCION", "@s60"},
                       {"FONDO", "@s2"},
                       {"FONDODESCRIPCION", "@s60"},
                       {"CCOSTO", "@s20"},
                       {"DOCTO_IDENT", "@s20"}},
    .export_title = "Reporte de Liquidaciones Confirmadas"};

void liq640_work(ReportRun& run) {
  employee_list_work(ListKind::Confirmed, run);
}

}  // namespace documents

// Each call makes a fresh run, so no rows carry over.
void liq640() {
  documents::run_report(documents::kLiq640, documents::liq640_work);
}
