/*
 * A one-place slot per thread carries the chosen settlement from choose_revised to take_revised.
 */
#include "resettlement/revised_settlement.h"

#include "platform/ui/message.h"

namespace resettlement {

namespace {
thread_local std::optional<LQERecord> t_revised;
}  // namespace

bool choose_revised(int32_t cns) {
  // Emptied before the read, so a failed choice cannot leave an earlier settlement for the next
  // insert.
  t_revised.reset();
  db::Table<LQERecord> revised;
  revised.CNS = cns;
  if (!revised.get(revised.LQELLAVE0)) {
    ui::stop(revised.error() + " " + revised.driver_error());
    return false;
  }
  t_revised.emplace(static_cast<const LQERecord&>(revised));
  BCKLQE.set(BCKLQERecord(revised));
  return true;
}

std::optional<LQERecord> take_revised() {
  std::optional<LQERecord> chosen;
  // Swapping with an empty optional clears the slot, so a second take returns nothing.
  chosen.swap(t_revised);
  return chosen;
}

}  // namespace resettlement
