/*
 * Supplies the definition behind the RRU file table that the header declares.
 */
#include "platform/suite/tables/run_log.h"

KLLD_FILE_DEFINE(RRU)
