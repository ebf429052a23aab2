// Wnld:BrwLqeDEV: the posted settlements of retired employees, from which one is reversed.
#include "platform/rt/text.h"
#include "settlement/brwlqe.h"
#include "reversal/reversal.h"
#include "settlement/settled_browse.h"
#include "shared/codes.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"

namespace reversal {
namespace {

// The company is tested inside the subquery because it is read from EMP, while the self-service
// condition applies to LQE and joins the outer part. An empty self-service condition is left out
// so that no AND is left dangling.
std::string posted_filter(bool by_company) {
  std::string c1 = " ESTADO = " + FNSQLFMT(shared::kStateClosed);
  std::string c2 = " EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  ESTADO = " + FNSQLFMT("R");
  if (by_company) c2 += " AND  CDGCIA = " + FNSQLFMT(GLO.COMPANIA.text());
  c2 += ")";
  const std::string self = rt::clip(register_::self_service_condition("LQE"));
  if (!self.empty()) c1 = rt::clip(c1) + " AND " + self;
  return rt::clip(c1) + " AND " + rt::clip(c2);
}

// Rechecks the state alone and ignores the company flag: retirement and company are settled by
// posted_filter.
bool posted(const LQERecord& lqe, bool) {
  return rt::upper(rt::clip(lqe.ESTADO.text())) == shared::kStateClosed;
}

constexpr SettledBrowseKind kPosted{
    "Wnld:BrwLqeDEV", "KLLD065", "Devoluciones de Liquidación Definitiva ", true, false,
    posted_filter,    posted};

}  // namespace
}  // namespace reversal

void Wnld_BrwLqeDEV() {
  reversal::run_settled_browse(reversal::kPosted);
}
