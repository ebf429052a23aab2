// Wnld:SlcLqeDEV: the settlements a reversal has returned to pending (observation 'D').
#include "platform/rt/text.h"
#include "settlement/brwlqe.h"
#include "reversal/reversal.h"
#include "settlement/settled_browse.h"
#include "shared/codes.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// The reversal leaves its settlements pending with the observation 'D'; no process stores a
// state 'D', so that is what marks a reversed settlement.
std::string reversed_filter(bool) {
  std::string c = " ESTADO = " + FNSQLFMT(shared::kStatePending) +
                  " AND  UPPER(TRIM(OBSERVACION)) = " + FNSQLFMT(shared::kObservacionDevuelta);
  const std::string self = rt::clip(register_::self_service_condition("LQE"));
  if (!self.empty()) c += " AND " + self;
  return rt::clip(c);
}

bool reversed(const LQERecord& lqe, bool by_company) {
  if (!rt::clip(lqe.ESTADO.text()).empty()) return false;
  if (rt::upper(rt::clip(lqe.OBSERVACION.text())) != shared::kObservacionDevuelta) return false;
  if (!by_company) return true;
  register_::fetch_employee_of(lqe);
  return rt::clip(EMP.CDGCIA.text()) == rt::clip(GLO.COMPANIA.text());
}

constexpr SettledBrowseKind kReversed{
    "Wnld:SlcLqeDEV", "KLLD068", "Liquidación Definitiva con Devolucion", false, true,
    reversed_filter,  reversed};

}  // namespace
}  // namespace reversal

void Wnld_SlcLqeDEV() {
  reversal::run_settled_browse(reversal::kReversed);
}
