// The allowance of the line (Daca:ModuAXE 'A'): the line's payment is added to what the
// allowance has accumulated, up to its amount.
#include <algorithm>

#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "suite/tables.h"

namespace posting::lines {

bool auxilio(Run& r) {
  r.traced([&] {
    return " AUXILIO_ EMPLEADO " + AXE.EMPLEADO.text() + " AUXILIO " + LQD.N_PRESTAMO.text() +
           " LQD:VALOR " + number_text(r.line_value);
  });
  AXE.clear();
  AXE.N_AUXILIO = LQD.N_PRESTAMO.text();
  // A line whose number has no allowance row, or whose allowance type has no AXT row, changes
  // nothing and still succeeds.
  if (!AXE.get(AXE.AXELLAVE)) return true;
  AXT.clear();
  AXT.TP_AUXILIO = AXE.TP_AUXILIO.text();
  if (!AXT.get(AXT.AXTLLAVE)) return true;
  r.traced([&] { return " AXE:MONTO " + number_text(AXE.MONTO); });
  if (AXE.MONTO <= 0) return true;
  r.traced([&] {
    return " EMPLEADO " + AXE.EMPLEADO.text() + " AUXILIO " + AXE.N_AUXILIO.text() + " MONTO " +
           number_text(AXE.MONTO) + " ACUMULADO " + number_text(AXE.ACUMULADO) + " LQD:VALOR " +
           number_text(r.line_value);
  });
  const double payment = r.line_value;
  r.traced([&] { return " PagAcm$ " + number_text(payment); });
  if (payment <= 0) return true;
  // The image has to be taken before ACUMULADO changes, because the journal entry below needs the
  // old values.
  const std::string before = before_image(AXE);
  // With MONTO 500, ACUMULADO 450 and a payment of 80, the sum 530 is held at 500; with a payment
  // of 30 it becomes 480.
  AXE.ACUMULADO = std::min(AXE.ACUMULADO + payment, AXE.MONTO.value());
  // The result is kept so that the trace logs the error code of a failed write before the step
  // returns.
  const bool ok = AXE.put();
  r.traced([&] {
    return " MODIFICA AXE, AXE:ACUMULADO " + number_text(AXE.ACUMULADO) + " AXE:MONTO" +
           number_text(AXE.MONTO) + " PagAcm$ " + number_text(payment) + " ERROR " + AXE.error() +
           " " + std::to_string(AXE.error_code());
  });
  if (!ok) return write_failed(r, AXE, "AXE");
  return journal_changed(r, AXE, before);
}

}  // namespace posting::lines
