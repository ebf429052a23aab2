#include "shared/tables.h"

#include "platform/db/schema.h"
#include "platform/run/run_lock.h"

// All of them in one unit: whoever uses one has the catalogue know every one.
KLLD_TABLE_DEFINE(LQE)
KLLD_TABLE_DEFINE(LQD)
KLLD_TABLE_DEFINE(LQEMOV)

// The version of the module's schema (the suite's tables and these): raise it with every
// change to a table that reaches users. 1 was the layout before versions were kept; 4
// gives accumulation rows and accounting lines their settlement; 5 adds the lock rows of
// the long runs (BLQP); 6 the severance concepts of PCE; 7 the counterpart of a structure
// value (DTS); 8 the kind of savings (AHE, VSY) and the cost centre's class (CCO); 9 the
// index of the import tag on LQE:OBSERVACION; 10 the funds (FNC) and bank branches (BCU);
// 11 the logo file of a structure value (DTS).
static const bool schema_version_declared = ::db::declare_schema_version(11);

namespace shared {

void register_tables() {
  run::register_lock_table();
}

}  // namespace shared
