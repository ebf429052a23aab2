#pragma once
// Every table of the suite that the module reads or writes.
#include "suite/tables/accounting.h"
#include "suite/tables/accumulation.h"
#include "suite/tables/carriers.h"
#include "suite/tables/catalogs.h"
#include "suite/tables/concept_variables.h"
#include "suite/tables/concepts.h"
#include "suite/tables/employees.h"
#include "suite/tables/loans.h"
#include "suite/tables/numbering.h"
#include "suite/tables/parameters.h"
#include "suite/tables/payables.h"
#include "suite/tables/payroll.h"
#include "suite/tables/restrictions.h"
#include "suite/tables/retirement.h"
#include "suite/tables/run_log.h"
#include "suite/tables/security.h"
#include "suite/tables/self_service.h"
#include "suite/tables/social_security.h"
#include "suite/tables/structure.h"
#include "suite/tables/treasury.h"
#include "suite/tables/user_variables.h"

namespace suite {

// Links the suite's tables into the program so that the catalogue knows them (the schema
// set-up calls it before it creates the tables).
void register_tables();

}  // namespace suite
