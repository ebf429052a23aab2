// The undo of the social-security retirement: the affiliations the closing closed get back
// their state, and the novelties it added go (those it removed come back). The period of the
// novelty date the closing used must still be there.
#include <algorithm>

#include "platform/rt/text.h"
#include "reversal/reinstatement.h"
#include "settlement/closing_steps.h"
#include "shared/lqe.h"
#include "shared/run_log.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// BUSCAR_PERIODO_CAT as the posting runs it, with the reversal's message, box and SQL check.
bool find_period(Run& r, computation::CatPeriod& cat) {
  computation::ClosingSteps steps(computation::kPosting, {}, r);
  if (!steps.buscar_periodo_cat()) return false;
  cat = *steps.period();
  return true;
}

}  // namespace

bool social_security(Run& r) {
  computation::CatPeriod cat;
  if (!find_period(r, cat)) return false;
  r.traced([&] {
    return "PERIODO AUTOLIQUIDACION ANO " + cat.ANO + " MES " + cat.MES +
           " CALCULANDO FECHA INICIAL " +
           shared::log_date(std::max<rt::Date>(cat.F_INI, EMP.F_ANTIGUEDAD));
  });
  shared::Undone done;
  const auto before = [&r](char clase, const db::Record& row) {
    if (row.table() == std::string_view(ESE.table())) {
      if (clase == 'M' && rt::trim(row.field("ESTADO")->text()).empty())
        r.line("Matricula del Empleado Activa ");
    } else if (clase == 'A') {
      r.traced([&] { return " DELETE WDUM:C1 " + shared::row_key(row); });
    }
  };
  if (undo_tables(r, closing_processes(), {ESE.table(), NVS.table()}, done, before)) return true;
  r.line(" ERROR DESHACIENDO LA NOVEDAD DE RETIRO EMPLEADO " + EMP.EMPLEADO.text() + " " +
         done.error);
  return false;
}

}  // namespace reversal
