// KLLD:FrmQCL: one criterion of a report, its bounds checked against the tables of its codes.
#include "classification/classification.h"
#include "classification/criterion_form.h"
#include "suite/tables.h"

// Edits the row that GLO.QCL holds in its buffer, so the caller must load it first.
void KLLD_FrmQCL() {
  using classification::Lookup;
  std::vector<Lookup> lookups = classification::common_lookups();
  // Added behind the common entries under labels those do not use, since the first match wins.
  for (Lookup l : {
           Lookup{
               {"Concepto"}, Lookup::Kind::Code, KLLD_LOOKUP_TABLE(CPT), "CONCEPTO", "CO2:SLCCPT"},
           Lookup{{"Banco"}, Lookup::Kind::Code, KLLD_LOOKUP_TABLE(BCO), "BANCO", "QRLC2:BRWBCO"},
           Lookup{{"Motivo Retiro"},
                  Lookup::Kind::Code,
                  KLLD_LOOKUP_TABLE(MTR),
                  "MOT_RETIRO",
                  "CO3:BRWMTR"},
       })
    lookups.push_back(l);
  // False leaves out the two calendar date fields; none of these lookups is of the Date kind.
  classification::CriterionForm("KLLD:FrmQCL", "KLLD002", std::move(lookups), false, GLO.QCL).Run();
}
