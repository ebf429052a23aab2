// The posted-period warning of the settlement registers.
#include "settlement/posted_period.h"

#include <fmt/format.h>

#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace register_ {

bool posted_period_warning(const LQERecord& header, std::string_view voucher_type) {
  const rt::Date settled = header.F_LIQ;
  const std::string statement =
      "SELECT * FROM MCN  WHERE  MCN.ANO_N      = " +
      FNSQLFMT(fmt::format("{:04}", rt::year(settled))) + " AND " +
      " MCN.MES_N      = " + FNSQLFMT(fmt::format("{:02}", rt::month(settled))) + " AND " +
      " MCN.COMPROBANTE = " + FNSQLFMT(std::string(voucher_type)) + " AND " +
      " MCN.DOCTO_REF  = " + FNSQLFMT("Definitv") + " ORDER BY MCN.PERIODO_N";
  db::Table<MCNRecord> lines;
  if (!lines.sql(statement)) {
    ui::stop(lines.error() + " MCN " + lines.driver_error(), statement);
    return false;
  }
  std::string last;
  while (lines.next()) last = rt::clip(lines.PERIODO_N.text());
  if (last.empty()) return false;
  if (last.size() < 2) last.insert(0, 2 - last.size(), '0');
  if (fmt::format("{:02}", rt::day(settled)) > last) return false;
  ui::message(" Veifique Fecha de liquidacion periodo ya Contabilizado ", " Revise por Favor ",
              ui::Icon::Exclamation);
  return true;
}

}  // namespace register_
