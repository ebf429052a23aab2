// The posted-period warning of the settlement registers.
#include "settlement/posted_period.h"

#include <optional>
#include <string>

#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "suite/siblings/sql_literal.h"

namespace register_ {

bool in_posted_period(rt::Date settled, std::string_view voucher_type) {
  const std::string statement =
      "SELECT MAX(MCN.PERIODO_N) FROM MCN  WHERE  MCN.ANO_N      = " +
      FNSQLFMT(rt::format(rt::year(settled), "@n04")) + " AND " +
      " MCN.MES_N      = " + FNSQLFMT(rt::format(rt::month(settled), "@n02")) + " AND " +
      " MCN.COMPROBANTE = " + FNSQLFMT(std::string(voucher_type)) + " AND " +
      " MCN.DOCTO_REF  = " + FNSQLFMT("Definitv");
  // The last period of the month's lines, read as one value rather than walking them all.
  db::Status status;
  const std::optional<std::string> last = db::scalar(statement, &status);
  if (status.code != db::kOk && status.code != db::kNoRecord) {
    ui::stop(status.text + " MCN " + status.driver, statement);
    return false;
  }
  std::string period = "  ";  // no line: no day is "not after" it
  if (last && !rt::clip(*last).empty()) {
    const std::string p = rt::clip(*last);
    period = p.find_first_not_of("0123456789") == std::string::npos
                 ? rt::format(rt::to_number(p), "@n02")
                 : rt::cut(p, 2);
  }
  return !(rt::format(rt::day(settled), "@n02") > period);
}

bool posted_period_warning(const LQERecord& header, std::string_view voucher_type) {
  if (!in_posted_period(header.F_LIQ, voucher_type)) return false;
  ui::message(" Veifique Fecha de liquidacion periodo ya Contabilizado ", " Revise por Favor ",
              ui::Icon::Hand);
  return true;
}

}  // namespace register_
