#pragma once
// The run log RRU: a text file of lines of up to 1,500 characters, used as a table.
#include "platform/db/file_table.h"

KLLD_RECORD_BEGIN(RRU)
KLLD_CSTRING(RECORD, 1501)
KLLD_RECORD_END(RRU)

KLLD_FILE_DECLARE(RRU)
