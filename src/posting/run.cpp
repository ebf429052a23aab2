// The posting run's working values and its result.
#include "posting/concept_cache.h"
#include "posting/posting.h"
#include "shared/module_globals.h"

namespace posting {
Input input_of(const shared::RunValues& v) {
  Input in;
  in.scope = v.TIPO_LIQ.get();
  in.deferred = v.APLAZA == "1";
  in.deferring = v.APLAZAGEN == "1";
  in.settlements = v.LQLQE.entries();
  return in;
}

Run::Run(run::Context& ctx, shared::VoucherFile& det, Steps& steps, Input in)
    : StepContext(ctx, settlement::kRunRules, &det),
      input(std::move(in)),
      list(input.settlements),
      steps_(steps),
      concepts_(std::make_unique<ConceptCache>()) {
  // The statements are traced as the run's lines are: by DACA:DEBUG.
  ctx.trace = settings.debug;
}

Run::~Run() = default;

void Run::end_refused(std::string_view reason) {
  ctx().refuse(std::string(reason));
}

void Run::end_failed(std::string_view reason) {
  ctx().fail(std::string(reason));
}

}  // namespace posting
