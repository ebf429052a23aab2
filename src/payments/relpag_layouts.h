#pragma once
// The layouts of the three payment relations: page header with the company, title, reference,
// user, run date and time, page number and range; the break or bank groups with their totals;
// the grand total at the foot of every page.
#include "platform/report/layout.h"

namespace payments {

const report::Layout& break_relation_layout();  // KLLD:RelPagLiqDef
const report::Layout& bank_relation_layout();   // KLLD:RelPagLiqDefBan
const report::Layout& bank_totals_layout();     // KLLD:RelPagLiqDefTBan

}  // namespace payments
