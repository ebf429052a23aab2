#pragma once
// "klld db init [--demo]": the schema on the configured engine and, on request, the demo
// company.
#include <ostream>
#include <string>

namespace app {

// Connects to url, creates the missing tables and, with demo, writes the demo company in
// one transaction. Returns the exit code: 0 done, 1 the work failed, 2 the setting cannot
// be used. Reports on out; a failure is one line on err.
int db_init(const std::string& url, bool demo, std::ostream& out, std::ostream& err);

}  // namespace app
