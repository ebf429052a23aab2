#pragma once
// The settlement chosen for re-settlement, handed from a re-settlement browse to the header form
// it opens on the same thread. BCKLQE, one copy for the process, only mirrors the last choice:
// another window that registers meanwhile cannot make this form prime its settlement.
#include <cstdint>
#include <optional>

#include "shared/lqe.h"

namespace resettlement {

// "&Registro Reliquidacion": the header numbered `cns` read again, handed to this thread's next
// insert of a re-settlement header and copied into BCKLQE. False, after the stop box with the
// table's error, when it cannot be read.
bool choose_revised(int32_t cns);

// The settlement chosen on this thread, taken by the insert that follows (once).
std::optional<LQERecord> take_revised();

}  // namespace resettlement
