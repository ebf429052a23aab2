#pragma once
// The run of Klld:WinAutRlq, apart from its window.
#include "shared/run.h"

namespace resettlement {

// The log header, then, for the scope "Particular", the checks of the settlement in the
// thread's LQE buffer (read again by its number) and its state '1'; the log is shown when it
// holds more than its header. True when the settlement was authorised.
bool authorise_one(shared::Run& r);

}  // namespace resettlement
