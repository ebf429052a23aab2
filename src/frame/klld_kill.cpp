// KLLD:KILL: the sibling modules stop, in the order they start. Nothing else: no table is
// closed, no setting written, and the start-up flag is not looked at.
#include <atomic>

#include "frame/frame.h"
#include "platform/siblings/modules.h"

namespace frame::detail {
std::atomic<bool> stopped{false};
}  // namespace frame::detail

void KLLD_KILL() {
  if (frame::detail::stopped.exchange(true)) return;
  KF55_KILL();
  KLNOM_KILL();
  KLCO2_KILL();
  KLC03_KILL();
  KLLQ_KILL();
  KLCS_KILL();
  KLPL_KILL();
  KLGEN_KILL();
  WHA_KILL();
  KLCOMUN_KILL();
  QRLC0_KILL();
  KLCSG_KILL();
  KDOC_KILL();
  KLNV_KILL();
  KL1CV_KILL();
  KLLGA_KILL();
  QRLC2_KILL();
  KLBC_KILL();
  KLBC0_KILL();
  KLDFN_KILL();
  KNLI_KILL();
}
