// KLLD:INIT: the host's error reporter and settings manager replace the module's, the
// calling thread's table-access objects report through the reporter in use, and the sibling
// modules start, each with the host's arguments as they came (null stays null).
#include <atomic>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "platform/siblings/modules.h"

namespace frame::detail {
std::atomic<bool> started{false};
}  // namespace frame::detail

void KLLD_INIT(fw::ErrorClass* errors, fw::INIClass* settings) {
  if (frame::detail::started.exchange(true)) return;
  frame::detail::replace_references(errors, settings);
  fw::SetErrorsForAll(frame::error_reporter());
  KF55_INIT(errors, settings);
  KLNOM_INIT(errors, settings);
  KLCO2_INIT(errors, settings);
  KLC03_INIT(errors, settings);
  KLLQ_INIT(errors, settings);
  KLCS_INIT(errors, settings);
  KLPL_INIT(errors, settings);
  KLGEN_INIT(errors, settings);
  WHA_INIT(errors, settings);
  KLCOMUN_INIT(errors, settings);
  QRLC0_INIT(errors, settings);
  KLCSG_INIT(errors, settings);
  KDOC_INIT(errors, settings);
  KLNV_INIT(errors, settings);
  KL1CV_INIT(errors, settings);
  KLLGA_INIT(errors, settings);
  QRLC2_INIT(errors, settings);
  KLBC_INIT(errors, settings);
  KLBC0_INIT(errors, settings);
  KLDFN_INIT(errors, settings);
  KNLI_INIT(errors, settings);
}
