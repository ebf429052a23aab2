#pragma once
// Users, rights and help texts of the demo company, for "klld db init --demo".
#include <string>
#include <string_view>
#include <vector>

namespace sib {

struct DemoSecurityCounts {
  int added = 0;    // rows written now
  int present = 0;  // rows that were there already (left as they are)
};

// The module's procedures that the demo users get rights on.
const std::vector<std::string>& demo_procedures();

// Writes, unless there, the users ADMIN (every right, and the security definition ZEF045),
// AUXILIAR (may insert and change, not delete) and CONSULTA (may only look), of the company
// and the application, with their rights on demo_procedures() (CONSULTA none on the
// authorisation, the posting and the reversal runs), and the help texts of the
// main windows. A login named in `administrator` (the operating-system user who builds the
// demo) gets the administrator's rights too, so that the module opens for them at once.
// The caller holds the transaction. Throws std::runtime_error when a row cannot be written.
DemoSecurityCounts load_demo_security(std::string_view company = "CIA01",
                                      std::string_view application = "KLLD",
                                      std::string_view administrator = {});

}  // namespace sib
