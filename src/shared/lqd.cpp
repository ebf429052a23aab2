/*
 * Ties new lines to a re-settlement and works out their net amounts. For automatic re-settlement
 * lines the earlier value is taken off first, and signed_value then applies the concept's sign to
 * that net.
 */
#include "shared/lqd.h"

#include "platform/rt/text.h"
#include "shared/codes.h"

namespace shared {

void tie_to_resettlement(LQDRecord& lqd, const LQERecord& lqe) {
  // Other headers leave the line untouched, so it must arrive with both fields cleared.
  if (lqe.INDRELIQ == kReliqAutomatic) {
    lqd.INDRELIQ = kReliqAutomatic;
    lqd.CNS_RELIQ = lqe.CNS_RELIQ;
  }
}

void tie_to_manual_resettlement(LQDRecord& lqd, const LQERecord& lqe) {
  if (lqe.INDRELIQ == kReliqManual) {
    lqd.INDRELIQ = kReliqManual;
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

// A deduction with VALOR 500 and VALOR_RELIQ 300 on an automatic re-settlement line gives -200.
double signed_value(const LQDRecord& lqd, std::string_view cpt_tipo) {
  const double v = net_value(lqd);
  return rt::equal_clipped(cpt_tipo, kConceptEarning) ? v : -v;
}

bool is_in_kind(const LQDRecord& lqd) {
  return rt::upper(lqd.ESTADO.text()) == kLineInKind;
}

}  // namespace shared
