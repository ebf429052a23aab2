#include "shared/tables.h"

#include "platform/db/schema.h"

// All of them in one unit: whoever uses one has the catalogue know every one.
KLLD_TABLE_DEFINE(LQE)
KLLD_TABLE_DEFINE(LQD)
KLLD_TABLE_DEFINE(LQEMOV)

// The version of the module's schema (the suite's tables and these): raise it with every
// change to a table that reaches users. 1 was the layout before versions were kept.
static const bool schema_version_declared = ::db::declare_schema_version(4);

namespace shared {

void register_tables() {}

}  // namespace shared
