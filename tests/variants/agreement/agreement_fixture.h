#pragma once
// What the agreement register tests share: the register browses' company with employee E1
// (payroll 01/01, periods 01 and 02 of June 2024 closed and 03 open), E1's rows under the
// agreements CV1 and CV2, contracts under them (and one of E2), the rights of the register and
// its forms, and a stand-in of the printing that records the globals it was called with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_fixture.h"
#include "platform/rt/date.h"
#include "shared/lqe.h"

namespace agreementtest {

inline rt::Date dmy(int day, int month, int year) {
  return rt::date(month, day, year);
}
// The day the tests run on.
inline rt::Date test_day() {
  return dmy(20, 7, 2024);
}

// What the printing saw.
struct Printed {
  std::string convenio;
  rt::Date f_id = 0;
  std::string codestado, aplaza;
  int cns = 0;
};
std::vector<Printed> printed();

class AgreementTest : public browsetest::BrowseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The header form on a thread of its own, as the browse opens it: the header numbered cns
  // (none: 0) in the buffer and the request given. Returns the response.
  int form(int request, int cns = 0);
  // The browse as the menu tree starts it.
  void browse();

  static LQERecord stored(int cns);
  // The only header stored (fails the test when there is not exactly one).
  static LQERecord only();
  static void exec(const std::string& sql);
  // An agreement contract.
  static void contract(int number, const char* employee, const char* agreement, rt::Date from,
                       rt::Date to, const char* division, const char* project);
};

}  // namespace agreementtest
