#pragma once
// The settlement library's services that the module calls.
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/list_text.h"
#include "suite/siblings/numbering.h"
#include "suite/siblings/periods.h"
#include "suite/siblings/restrictions.h"
#include "suite/siblings/salary_history.h"
#include "suite/siblings/self_service.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/structure_description.h"
#include "suite/siblings/user_variables.h"
#include "suite/siblings/yearly_values.h"
