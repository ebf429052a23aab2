#pragma once
// What the collective programming tests share: the register browses' database and builders,
// the rights of the programming windows, rows of a programming list, the processing window
// run under a script with the lines of every run log it showed, and a trigger that refuses
// the headers of one employee.
#include <string>
#include <vector>

#include "browse_fixture.h"
#include "collective/collective.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "shared/run_log.h"

namespace collectivetest {

using collective::ProgrammingList;
using collective::QlqeEntry;

// The programming every row of the tests carries.
inline rt::Date programmed_liq() {
  return rt::date(7, 5, 2024);
}

class CollectiveTest : public browsetest::BrowseTest {
 protected:
  void SetUp() override;

  // A row as the list fill writes it: the programming above, the retirement of the browse
  // fixture, the observation and the header it speaks of.
  static QlqeEntry programmed(const char* employee, const char* name,
                              const std::string& observation = "", int cns = 0,
                              bool marked = false);
  static void add(ProgrammingList& list, const QlqeEntry& row);

  // The processing window over the list (the agreement variant with agreement), driven by
  // the script's plan for it; the lines of every run log it showed, run by run.
  std::vector<std::vector<std::string>> process(ProgrammingList& list, bool agreement = false);
  // The plan of the next opening of the processing window.
  ui::ScriptDisplay::Plan& window(bool agreement = false) {
    return script().window(agreement ? "KLLD075" : "KLLD063");
  }

  // A header's column, read back as text; the header into the thread's LQE buffer (false
  // when there is none).
  static std::string column(int cns, const std::string& name);
  static bool read_header(int cns);
};

// While it lives, an insert into LQE of the employee fails on either engine.
class RefuseHeaderOf {
 public:
  explicit RefuseHeaderOf(const std::string& employee);
  ~RefuseHeaderOf();
  RefuseHeaderOf(const RefuseHeaderOf&) = delete;
  RefuseHeaderOf& operator=(const RefuseHeaderOf&) = delete;
};

// Every line of the logs, for has_line.
std::vector<std::string> all_lines(const std::vector<std::vector<std::string>>& logs);

}  // namespace collectivetest
