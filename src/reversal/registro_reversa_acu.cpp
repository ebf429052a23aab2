// registro_reversa_acu: the negated accumulation rows queued by the per-line undo, written
// into the next open payroll period.
#include "platform/rt/text.h"
#include "reversal/reinstatement.h"
#include "suite/tables.h"

namespace reversal {

bool registro_reversa_acu(Run& r) {
  if (!r.settings.reverse_accumulations()) return true;
  r.traced([&] {
    return " INICIA registro_reversa_acu RECORDS(LQACU) " + std::to_string(r.LQACU.size());
  });
  thread_local db::Table<ACURecord> acu;
  for (const ACURecord& row : r.LQACU) {
    acu.clear();
    acu = row;
    const std::string values = " ACU:VALOR " + acu.VALOR.text() + " ACU:HORAS " + acu.HORAS.text() +
                               " ACU:ANO " + acu.ANO.text() + " ACU:MES " + acu.MES.text() +
                               " ACU:PERIODO " + acu.PERIODO.text();
    r.traced([&] { return " ACU:CONCEPTO " + acu.CONCEPTO.text() + values; });
    // The row gets a number of its own; a row that cannot be added leaves the rest going.
    acu.CNSACU = 0;
    if (!acu.add()) r.line(" ERROR GRABANDO REVERSA ACU:CONCEPTO " + acu.CONCEPTO.text() + values);
  }
  r.LQACU.clear();
  return true;
}

}  // namespace reversal
