// What the two re-settlement registers list and leave enabled, and the posted-period check.
#include <string>

#include "platform/db/scalar.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "resettlement/brwlqerlq.h"
#include "shared/codes.h"
#include "shared/header_scope.h"
#include "suite/siblings/sql_literal.h"

namespace resettlement {

namespace {

// Trailing blanks and letter case are removed before comparing, so a padded or lower-case state
// still matches.
bool closed(const LQERecord& lqe) {
  return rt::upper(rt::clip(lqe.ESTADO.text())) == shared::kStateClosed;
}
// Only the stored value is normalised; the indicator passed in must already be upper case and
// without trailing blanks.
bool indicator_is(const LQERecord& lqe, std::string_view indicator) {
  return rt::upper(rt::clip(lqe.INDRELIQ.text())) == indicator;
}

// The controls whose state follows the header. ?BUTTON12 is in neither table, so no header state
// switches it.
constexpr const char* kAutomaticButtons[] = {"?BUTTON13", "?BUTTON7", "?BUTTON8", "?BUTTON14",
                                             "?INSERT",   "?CHANGE",  "?DELETE",  "?INSERT:2",
                                             "?CHANGE:2", "?DELETE:2"};
constexpr const char* kManualButtons[] = {"?BUTTON13", "?BUTTON8",  "?BUTTON14",
                                          "?INSERT",   "?CHANGE",   "?DELETE",
                                          "?INSERT:2", "?CHANGE:2", "?DELETE:2"};

// 0 worked on, 1 to be registered, 2 print only.
int automatic_state(const LQERecord& lqe, bool inhibe) {
  // Without the automatic indicator, CNS_RELIQ decides: 0 gives 1, to be registered, and 57 gives
  // 2, print only. The closed test applies only to automatic re-settlements.
  if (!indicator_is(lqe, shared::kReliqAutomatic)) return lqe.CNS_RELIQ.value() > 0 ? 2 : 1;
  if (closed(lqe)) return 2;
  if (rt::upper(rt::clip(lqe.ESTADO.text())) == shared::kStatePayroll && inhibe) return 2;
  return 0;
}

// 0 worked on, 1 an automatic re-settlement to register by hand, 2 closed.
int manual_state(const LQERecord& lqe) {
  // The indicator is tested before the state, so even a closed automatic re-settlement can be
  // registered by hand.
  if (indicator_is(lqe, shared::kReliqAutomatic)) return 1;
  return closed(lqe) ? 2 : 0;
}

}  // namespace

bool rlq_lists(const LQERecord& lqe, Register r) {
  if (r == Register::Manual)
    return indicator_is(lqe, shared::kReliqAutomatic) || indicator_is(lqe, shared::kReliqManual);
  // A closed header with a blank indicator is listed; a closed one with the manual indicator is
  // not.
  return (closed(lqe) || indicator_is(lqe, shared::kReliqAutomatic)) &&
         !indicator_is(lqe, shared::kReliqManual);
}

std::string rlq_header_filter(Register r, bool by_company) {
  // The parentheses around the OR are needed because AND binds tighter: without them the later
  // conditions would restrict only the second alternative.
  std::string filter = r == Register::Manual
                           ? "INDRELIQ IN (" + FNSQLFMT(shared::kReliqAutomatic) + "," +
                                 FNSQLFMT(shared::kReliqManual) + ")"
                           : "(ESTADO = " + FNSQLFMT(shared::kStateClosed) +
                                 " OR INDRELIQ = " + FNSQLFMT(shared::kReliqAutomatic) +
                                 ") AND INDRELIQ <> " + FNSQLFMT(shared::kReliqManual);
  if (by_company) filter += " AND " + shared::company_condition("EMPLEADO");
  if (const std::string self = shared::self_service_condition("LQE"); !rt::clip(self).empty())
    filter += " AND " + rt::clip(self);
  return filter;
}

std::vector<StateButton> rlq_button_states(const LQERecord* current, Register r, bool inhibe) {
  std::vector<StateButton> out;
  if (r == Register::Automatic) {
    // With no current header the state is -1, which matches no case below and leaves every button
    // off.
    const int state = current ? automatic_state(*current, inhibe) : -1;
    for (const char* c : kAutomaticButtons) {
      const bool insert = rt::same_name(c, "?INSERT");
      const bool print = rt::same_name(c, "?BUTTON13");
      out.push_back({c, state == 0 ? !insert : state == 1 ? insert : state == 2 && print});
    }
    return out;
  }
  const int state = current ? manual_state(*current) : -1;
  for (const char* c : kManualButtons) {
    const bool insert = rt::same_name(c, "?INSERT");
    const bool print = rt::same_name(c, "?BUTTON13");
    out.push_back({c, state == 0 ? !insert : state == 1 ? insert : state == 2 && print});
  }
  return out;
}

bool rlq_registrable(const LQERecord& lqe, Register r) {
  // This test has to come first: automatic_state() also gives 1 for a settlement that is not
  // closed, and only rlq_lists() rules that out.
  if (!rlq_lists(lqe, r)) return false;
  if (r == Register::Manual) return manual_state(lqe) == 1;
  // Passing false is enough, since inhibe can only turn a 0 into a 2 and never affects a 1.
  return automatic_state(lqe, false) == 1;
}

std::optional<std::string> manual_compute_refusal(const LQERecord& lqe) {
  // Tested first, so a header that is both authorised and closed gets this wording.
  if (shared::is_authorised(lqe)) return "No es posible liquidar porque ya esta Autorizada";
  if (closed(lqe)) return "No es posible liquidar porque ya esta Cerrada";
  return std::nullopt;
}

}  // namespace resettlement
