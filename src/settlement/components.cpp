// The computation library and the accumulation policy as named components: the driver and
// the closing find them by the plain names the data gives ("LDFNW", "DACA").
#include <mutex>

#include "platform/proc/components.h"
#include "settlement/settlement.h"

namespace kldfn {
namespace {

thread_local std::vector<Concept> concept_table;
thread_local Outcome outcome;
thread_local bool policy_closed = false;
thread_local std::string policy_reason;

}  // namespace

void set_concept_table(std::vector<Concept> tab_c) {
  concept_table = std::move(tab_c);
}

const Outcome& last_outcome() {
  return outcome;
}

bool last_policy_closed(std::string* why) {
  if (why) *why = policy_reason;
  return policy_closed;
}

void register_components() {
  static std::once_flag once;
  std::call_once(once, [] {
    proc::register_component(kComputationKind, "LDFNW", [](const std::string& group) {
      outcome = LDFNW(group, concept_table);
    });
    proc::register_component(kPolicyKind, "DACA", [](const std::string&) {
      policy_reason.clear();
      policy_closed = DACA(&policy_reason);
    });
  });
}

}  // namespace kldfn
