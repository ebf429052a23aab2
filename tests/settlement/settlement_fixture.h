#pragma once
// A small company for the settlement services: the five settlement concepts with their
// policies, a deduction, one employee and the headers the tests ask for.
#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "shared/tables.h"
#include "settlement/settlement.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace settest {

class Settlement : public dbtest::DbTest {
 protected:
  void SetUp() override;

  // The concept table as the driver hands it over.
  static std::vector<kldfn::Concept> tab_c();
  // A header of employee E1 (salary 3,000,000, from 1 March 2020 to 15 September 2026,
  // 2,355 days of service, cost centre CC01) in the given state; left in the LQE buffer.
  static int header(const char* estado = " ", const char* indreliq = " ",
                    const char* motivo = "01");
  static void load(int cns) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  }
  static void line(int cns, const char* concepto, double valor, const char* manual = " ",
                   const char* estado = " ");
  static double value(int cns, const char* concepto);
};

}  // namespace settest
