#include "shared/run.h"

namespace shared {
namespace {
thread_local Run* innermost = nullptr;
}

run::Mode run_mode() {
  return ZEF.web_mode() ? run::Mode::Web : run::Mode::Desktop;
}

Run::Run(std::string process) : Run(std::move(process), run_mode()) {}

Run::Run(std::string process, run::Mode mode)
    : log_(mode), ctx_(std::move(process), mode, log_), outer_(innermost) {
  glo.TIPO_LIQ = GLO.TIPO_LIQ.get();
  glo.APLAZA = GLO.APLAZA.get();
  glo.APLAZAGEN = GLO.APLAZAGEN.get();
  innermost = this;
}

Run::~Run() {
  innermost = outer_;
}

Run* current_run() {
  return innermost;
}

}  // namespace shared
