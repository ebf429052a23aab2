#pragma once
// The rules of the two re-settlement registers, Klld:BrwLqeRlq (automatic) and
// Klld:BrwLqeRlqManual (manual), apart from their window: which headers each lists, which
// buttons the current header leaves enabled, what may be registered and computed, and the
// checks that follow the automatic header form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/date.h"
#include "shared/lqe.h"

namespace resettlement {

enum class Register { Automatic, Manual };

// The automatic register: the closed settlements that are not manual re-settlements and the
// automatic re-settlements in any state. The manual one: the automatic and the manual
// re-settlements.
bool rlq_lists(const LQERecord& lqe, Register r);
// The same as the view's SQL, with the company restriction and the user's self-service
// condition, so that a page reads only the headers it shows.
std::string rlq_header_filter(Register r, bool by_company);

// A button whose state follows the current header, and whether that header leaves it on.
struct StateButton {
  const char* control;
  bool enabled;
};
// For the current header (null when the list is empty: all off); inhibe is
// lqe:InhibeBtAtxRlq 'S', which only the automatic register reads.
std::vector<StateButton> rlq_button_states(const LQERecord* current, Register r, bool inhibe);

// The header as read again may still be registered: a closed settlement not re-settled yet
// (automatic), an automatic re-settlement (manual).
bool rlq_registrable(const LQERecord& lqe, Register r);

// "Liquidacion" of the manual register on an authorised or closed re-settlement: its refusal.
std::optional<std::string> manual_compute_refusal(const LQERecord& lqe);

}  // namespace resettlement
