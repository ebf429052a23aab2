/*
 * Answers questions about a header's state from its stored codes, and matches motives against
 * comma-separated lists.
 */
#include "shared/lqe.h"

#include "platform/rt/text.h"
#include "shared/codes.h"

suite::Global<BCKLQERecord> BCKLQE;

namespace shared {

void store_blank_state(LQERecord& lqe) {
  if (lqe.ESTADO.empty()) lqe.ESTADO = kStatePending;
}

bool is_authorised(const LQERecord& lqe) {
  return !lqe.CNSFINANCIERO.empty();
}

// A filled CNSFINANCIERO closes the header whatever its ESTADO; without it, pending and deferred
// headers stay open.
bool is_closed(const LQERecord& lqe) {
  const std::string state = rt::upper(rt::clip(lqe.ESTADO.text()));
  return is_authorised(lqe) || state == kStatePayroll || state == kStateClosed ||
         state == kStateReversed;
}

bool is_resettlement(const LQERecord& lqe) {
  const std::string ind = rt::upper(lqe.INDRELIQ.text());
  return ind == kReliqAutomatic || ind == kReliqManual;
}

// Items are compared whole, blanks and case aside: "1" is not found in "10, 11". A blank motive
// never matches, not even an empty item.
bool motive_in_list(std::string_view list, std::string_view motive) {
  const std::string want = rt::upper(rt::clip(rt::left_trim(motive)));
  if (want.empty()) return false;
  std::string_view rest = list;
  while (true) {
    const size_t comma = rest.find(',');
    if (rt::upper(rt::clip(rt::left_trim(rest.substr(0, comma)))) == want) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace shared
