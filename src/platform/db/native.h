#pragma once
// The calling thread's SOCI session, for code that measures the layer against plain SOCI
// or sends text the layer would split (a batch the server runs in one round trip). Results
// of the layer still being read on SQLite are read into memory first.
#include <soci/soci.h>

namespace db {

soci::session& native_session();

}  // namespace db
