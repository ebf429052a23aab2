#include "shared/tables.h"

// Both tables in one unit: whoever uses one has the catalogue know both.
KLLD_TABLE_DEFINE(LQE)
KLLD_TABLE_DEFINE(LQD)

namespace shared {

void register_tables() {}

}  // namespace shared
