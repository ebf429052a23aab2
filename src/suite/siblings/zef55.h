#pragma once
// The framework library's services that the module calls.
#include "suite/siblings/audit_log.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/export_window.h"
#include "suite/siblings/help_window.h"
#include "suite/siblings/o_getdev.h"
#include "suite/siblings/page_count.h"
#include "suite/siblings/report_mail.h"
#include "suite/siblings/security.h"
#include "suite/siblings/security_definition.h"
