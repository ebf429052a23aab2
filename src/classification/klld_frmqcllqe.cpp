// Klld:FrmQCLLQE: one criterion of a run over settlements (or of the collective programming):
// its bounds checked against the tables of its codes, dates picked in the calendar. The
// collective programming hands it its own list.
#include "classification/classification.h"
#include "classification/criterion_form.h"
#include "suite/tables.h"

void Klld_FrmQCLLQE(q::Queue<suite::QclEntry>& criteria) {
  using classification::Lookup;
  std::vector<Lookup> lookups = classification::common_lookups();
  for (Lookup l : {
           Lookup{{"Fecha de Retiro", "Fecha de Liquidacion", "Fecha Contable"},
                  Lookup::Kind::Date},
           Lookup{{"Relacion Sindical"},
                  Lookup::Kind::Code,
                  KLLD_LOOKUP_TABLE(RSI),
                  "REL_SINDICAL",
                  "COMUN:BRWRSI"},
           Lookup{{"Tipo Contrato"},
                  Lookup::Kind::Code,
                  KLLD_LOOKUP_TABLE(CTB),
                  "TP_CONTR",
                  "WDOC:BRWCTB"},
           Lookup{
               {"PeriodoAcum"}, Lookup::Kind::Period, nullptr, "", "NOM:SLCCPRN", "NOM:SLCCPR_NOM"},
       })
    lookups.push_back(l);
  classification::CriterionForm("Klld:FrmQCLLQE", "FRMQCLLQE", std::move(lookups), true, criteria)
      .Run();
}

void Klld_FrmQCLLQE() {
  Klld_FrmQCLLQE(GLO.QCL);
}
