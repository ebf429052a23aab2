#pragma once
// The framework library's services that the module calls.
#include "platform/siblings/audit_log.h"
#include "platform/siblings/calendar.h"
#include "platform/siblings/export_window.h"
#include "platform/siblings/help_window.h"
#include "platform/siblings/security.h"
#include "platform/siblings/security_definition.h"
