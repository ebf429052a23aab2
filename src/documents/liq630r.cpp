// liq630r, "General": the employees whose settlement, in any state, falls in the range.
#include "documents/documents.h"
#include "documents/liq630r_liq640.h"

namespace documents {

// The export columns are matched by position with the thirteen values of
// EmployeeList::export_rows, so the two change together. Their widths for the break values, job
// and fund equal the cuts made in EmployeeList::row. The first rectangle of index_line repeats the
// area of the layout.
const ReportDefinition kLiq630r{
    .procedure = "liq630r",
    .layout = liq630r_layout,
    .index_line = "#REPORT,AT(208,1531,10523,6554),PAPER(PAPER:LETTER)#DETAIL,AT(8,,10508,146)",
    .export_columns = {{"RPMTO", "@s100"},
                       {"CAMRPMTO", "@s100"},
                       {"DESCPMTO", "@s100"},
                       {"EMPLEADO", "@s20"},
                       {"NOMBRE", "@s35"},
                       {"F_INGRESO", "@D6."},
                       {"F_RETIRO", "@D6."},
                       {"OFICIO", "@s12"},
                       {"OFIDESCRIPCION", "@s150"},
                       {"FONDO", "@s2"},
                       {"FNCDESCRIPCION", "@s30"},
                       {"CCOSTO", "@s20"},
                       {"DOCTO_IDENT", "@s20"}},
    .export_title = ""};

// Fixes the list kind, since the frame passes a work nothing but the run.
void liq630r_work(ReportRun& run) {
  employee_list_work(ListKind::General, run);
}

}  // namespace documents

void liq630r() {
  documents::run_report(documents::kLiq630r, documents::liq630r_work);
}
