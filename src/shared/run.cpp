/*
 * Links the module runs of a thread into a stack through innermost and outer_: construction copies
 * three scope globals and puts the run on top, destruction restores the one below, so runs on a
 * thread must end in the reverse order of their start.
 */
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
  // The turn held so far is dropped before the new one is asked for, so a refused second call
  // leaves the run with none.
  turn_.reset();
  turn_ = shared::take_turn(ctx_, company);
  return turn_ != nullptr;
}

std::unique_ptr<run::Lock> company_turn(std::string_view company, std::string_view process) {
  return std::make_unique<run::Lock>("KLLD:" + rt::trim(company), process, GLO.USUARIO.text());
}

std::unique_ptr<run::Lock> take_turn(run::Context& ctx, std::string_view company) {
  auto turn = company_turn(company, ctx.process());
  if (*turn) return turn;
  const std::string why = "No se puede iniciar " + ctx.process() + ": " + turn->refusal();
  ctx.notify({why, "Atencion", ui::Icon::Exclamation}, why);
  ctx.refuse(why);
  return nullptr;
}

Run::~Run() {
  innermost = outer_;
}

Run* current_run() {
  return innermost;
}

}  // namespace shared
