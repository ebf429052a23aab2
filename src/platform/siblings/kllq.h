#pragma once
// The settlement library's services that the module calls.
#include "platform/siblings/concept_variables.h"
#include "platform/siblings/criteria.h"
#include "platform/siblings/list_text.h"
#include "platform/siblings/periods.h"
#include "platform/siblings/restrictions.h"
#include "platform/siblings/self_service.h"
#include "platform/siblings/sql_literal.h"
#include "platform/siblings/user_variables.h"
