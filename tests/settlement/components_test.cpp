// The computation library and the accumulation policy found by their names.
#include <gtest/gtest.h>

#include "platform/proc/components.h"
#include "settlement/settlement_fixture.h"

namespace {

using settest::Settlement;

class Components : public Settlement {};

TEST_F(Components, TheComputationAndThePolicyAreFoundByName) {
  if (IsSkipped()) return;
  kldfn::register_components();
  const int cns = header();
  // The function found by name takes only the group, so the concepts are handed over first and the
  // result is read from last_outcome().
  kldfn::set_concept_table(tab_c());
  const proc::Found ldfnw = proc::find_component(kldfn::kComputationKind, "ldfnw");
  ASSERT_TRUE(ldfnw) << ldfnw.error;
  ldfnw.fn(kldfn::make_group("Particular", "0"));
  // Six concepts give four lines: motive 01 earns no indemnity (0105) and LDF09 (0201) has no
  // formula.
  EXPECT_EQ(kldfn::last_outcome().lines, 4);
  EXPECT_NEAR(value(cns, "0101"), 2125000, 1e-6);
  const proc::Found daca = proc::find_component(kldfn::kPolicyKind, " DACA ");
  ASSERT_TRUE(daca) << daca.error;
  // Closes the header still in the LQE buffer, using the lines just computed.
  daca.fn({});
  EXPECT_TRUE(kldfn::last_policy_closed());
  EXPECT_EQ(LQE.ESTADO.text(), "2");
  EXPECT_FALSE(proc::find_component(kldfn::kPolicyKind, "..\\KNLI"));
}

}  // namespace
