// The savings row of the line: a row of the kind that the general parameters name is closed
// by the settlement (its last movement the day after the retirement, its amount 0).
#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace posting::lines {

bool ahorro(Run& r) {
  AHE.clear();
  AHE.N_AHORRO = LQD.N_PRESTAMO.text();
  if (!AHE.get(AHE.AHELLAVE_N)) return true;
  if (!rt::equal_clipped(AHE.CDG_AHORRO.text(), VSY.CDG_AHORRO.text())) return true;
  const std::string before = before_image(AHE);
  AHE.F_ULT_MOV = LQE.F_RETIRO + 1;
  AHE.ACUMULADO = 0;
  if (!AHE.put()) return write_failed(r, AHE, "AHE");
  return journal_changed(r, AHE, before);
}

}  // namespace posting::lines
