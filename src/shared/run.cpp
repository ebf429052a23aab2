#include "shared/run.h"

#include "platform/rt/text.h"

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

bool Run::take_turn(std::string_view company) {
  turn_.emplace("KLLD:" + rt::trim(company), ctx_.process(), GLO.USUARIO.text());
  if (*turn_) return true;
  const std::string why = "No se puede iniciar " + ctx_.process() + ": " + turn_->refusal();
  turn_.reset();
  ctx_.notify({why, "Atencion", ui::Icon::Exclamation}, why);
  ctx_.refuse(why);
  return false;
}

Run::~Run() {
  innermost = outer_;
}

Run* current_run() {
  return innermost;
}

}  // namespace shared
