// KLLD:KILL: the sibling modules stop, in the order they start. Nothing else: no table is
// closed, no setting written, and the start-up flag is not looked at.
#include <atomic>

#include "frame/frame.h"
#include "suite/siblings/modules.h"

namespace frame::detail {
std::atomic<bool> stopped{false};
}  // namespace frame::detail

void KLLD_KILL() {
  if (frame::detail::stopped.exchange(true)) return;
#define KLLD_STOP(M) M##_KILL();
  KLLD_SIBLING_MODULES(KLLD_STOP)
#undef KLLD_STOP
}
