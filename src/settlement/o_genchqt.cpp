// The payment order of a settlement: one CHQT row for the settlement's net, paid to the
// employee's bank account, numbered from the company's series of payment orders.
#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "suite/globals.h"
#include "settlement/settlement.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

double settlement_net(int32_t cns_lqe) {
  // Earnings add, every other concept subtracts; a line of an automatic re-settlement counts
  // its difference; lines paid in kind do not count.
  return db::scalar_number(
      "SELECT SUM(CASE CPT.TIPO WHEN '1' THEN 1 ELSE -1 END * (LQD.VALOR - CASE LQD.INDRELIQ "
      "WHEN '1' THEN LQD.VALOR_RELIQ ELSE 0 END)) FROM LQD, CPT WHERE LQD.CONCEPTO = "
      "CPT.CONCEPTO AND LQD.CNS_LQE = " +
      std::to_string(cns_lqe) + " AND LQD.ESTADO IN (' ','0')");
}

bool O_GENCHQT(std::string_view tabla, int32_t cnstabla, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (cnstabla != LQE.CNS)
    return fail(fmt::format("La liquidacion {} no es la del registro", cnstabla));
  const int32_t number = OGENCNS("CHQT:" + suite::glo().CIAUSR.text());
  if (number <= 0) return fail("No se pudo tomar el consecutivo de la orden de pago");
  thread_local db::Table<CHQTRecord> chqt;
  chqt.clear();
  chqt.CNSCHQT = std::to_string(number);
  chqt.COMPANIA = suite::glo().CIAUSR.text();
  chqt.TABLA = rt::trim(tabla);
  chqt.CNSTABLA = cnstabla;
  chqt.EMPLEADO = LQE.EMPLEADO.text();
  chqt.BANCO = LQE.BANCO.text();
  chqt.SUCURSAL = LQE.SUCURSAL.text();
  chqt.CTA_BCO = LQE.CTA_BCO_G.text();
  chqt.VALOR = settlement_net(cnstabla);
  chqt.FECHA = rt::today();
  chqt.ESTADO = " ";
  chqt.USUARIO = suite::glo().USUARIO.text();
  if (!chqt.add()) return fail("CHQT: " + chqt.error() + " " + chqt.driver_error());
  LQE.DESTINOFINANCIERO = shared::kDestinoOrdenPago;
  LQE.CNSFINANCIERO = chqt.CNSCHQT.text();
  return true;
}
