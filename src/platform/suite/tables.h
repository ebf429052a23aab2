#pragma once
// Every table of the suite that the module reads or writes.
#include "platform/suite/tables/carriers.h"
#include "platform/suite/tables/catalogs.h"
#include "platform/suite/tables/concept_variables.h"
#include "platform/suite/tables/concepts.h"
#include "platform/suite/tables/employees.h"
#include "platform/suite/tables/parameters.h"
#include "platform/suite/tables/payroll.h"
#include "platform/suite/tables/restrictions.h"
#include "platform/suite/tables/run_log.h"
#include "platform/suite/tables/security.h"
#include "platform/suite/tables/self_service.h"
#include "platform/suite/tables/social_security.h"
#include "platform/suite/tables/structure.h"
#include "platform/suite/tables/user_variables.h"

namespace suite {

// Links the suite's tables into the program so that the catalogue knows them (the schema
// set-up calls it before it creates the tables).
void register_tables();

}  // namespace suite
