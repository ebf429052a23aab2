#include "shared/lqd.h"

#include "platform/rt/text.h"
#include "suite/siblings/kllq.h"
#include "shared/codes.h"

namespace shared {

void tie_to_header(LQDRecord& lqd, const LQERecord& lqe) {
  lqd.CNS_LQE = lqe.CNS;
  lqd.EMPLEADO = lqe.EMPLEADO;
  lqd.F_RETIRO = lqe.F_RETIRO;
}

bool belongs_to(const LQDRecord& lqd, const LQERecord& lqe) {
  return lqd.CNS_LQE.value() == lqe.CNS.value() && lqd.EMPLEADO == lqe.EMPLEADO &&
         lqd.F_RETIRO.value() == lqe.F_RETIRO.value();
}

void tie_to_resettlement(LQDRecord& lqd, const LQERecord& lqe) {
  if (lqe.INDRELIQ == kReliqAutomatic) {
    lqd.INDRELIQ = kReliqAutomatic;
    lqd.CNS_RELIQ = lqe.CNS_RELIQ;
  }
}

void store_loan_number(LQDRecord& lqd) {
  if (lqd.N_PRESTAMO.empty()) lqd.N_PRESTAMO = " ";
}

bool is_resettlement_line(const LQDRecord& lqd) {
  return lqd.INDRELIQ == kReliqAutomatic;
}

double net_value(const LQDRecord& lqd) {
  return is_resettlement_line(lqd) ? lqd.VALOR - lqd.VALOR_RELIQ : lqd.VALOR.value();
}

double net_hours(const LQDRecord& lqd) {
  return is_resettlement_line(lqd) ? lqd.HORAS - lqd.HORAS_RELIQ : lqd.HORAS.value();
}

double signed_value(const LQDRecord& lqd, std::string_view cpt_tipo) {
  const double v = net_value(lqd);
  return rt::equal_clipped(cpt_tipo, kConceptEarning) ? v : -v;
}

bool is_in_kind(const LQDRecord& lqd) {
  return rt::upper(lqd.ESTADO.text()) == kLineInKind;
}

std::string lines_of_header_sql(const LQERecord& lqe, std::string_view date_picture) {
  return " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(lqe.EMPLEADO.text()) + " AND " +
         " LQD.CNS_LQE  = " + std::to_string(lqe.CNS.value()) + " AND " +
         " LQD.F_RETIRO = " + kllq::date_literal(lqe.F_RETIRO, date_picture);
}

}  // namespace shared
