#include "shared/tables.h"

// All of them in one unit: whoever uses one has the catalogue know every one.
KLLD_TABLE_DEFINE(LQE)
KLLD_TABLE_DEFINE(LQD)
KLLD_TABLE_DEFINE(LQEMOV)

namespace shared {

void register_tables() {}

}  // namespace shared
