// KLLD:INIT: the host's error reporter and settings manager replace the module's, the
// calling thread's table-access objects report through the reporter in use, and the sibling
// modules start, each with the host's arguments as they came (null stays null).
#include <atomic>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "shared/run_log.h"
#include "suite/siblings/modules.h"

namespace frame::detail {
std::atomic<bool> started{false};
}  // namespace frame::detail

void KLLD_INIT(fw::ErrorClass* errors, fw::INIClass* settings) {
  if (frame::detail::started.exchange(true)) return;
  frame::detail::replace_references(errors, settings);
  fw::SetErrorsForAll(frame::error_reporter());
  // The end of a desktop run shows its log as the module opens any file.
  shared::set_run_log_opener([](const std::string& file) { O_ABRIRARCHIVO(file); });
#define KLLD_START(M) M##_INIT(errors, settings);
  KLLD_SIBLING_MODULES(KLLD_START)
#undef KLLD_START
}
