// The posting run's working values and its ways to the run's context: lines, boxes, the SQL
// check and the result.
#include "platform/ui/message.h"
#include "posting/concept_cache.h"
#include "posting/posting.h"
#include "shared/module_globals.h"
#include "shared/sql_check.h"

namespace posting {
namespace {

// Hand-over values of a run outside a module run, as the process globals hold them now.
std::unique_ptr<shared::RunValues> from_process() {
  auto v = std::make_unique<shared::RunValues>();
  v->TIPO_LIQ = GLO.TIPO_LIQ.get();
  v->APLAZA = GLO.APLAZA.get();
  v->APLAZAGEN = GLO.APLAZAGEN.get();
  for (const LqlqeEntry& e : GLO.LQLQE.entries()) {
    v->LQLQE.buf = e;
    v->LQLQE.add();
  }
  return v;
}

}  // namespace

Run::Run(run::Context& ctx, shared::VoucherFile& det, Steps& steps, shared::RunValues* values)
    : ctx_(ctx),
      det_(det),
      steps_(steps),
      own_glo_(values ? nullptr : from_process()),
      glo_(values ? *values : *own_glo_),
      concepts_(std::make_unique<ConceptCache>()) {}

Run::~Run() = default;

void Run::box(std::string_view text, std::string_view caption) {
  if (web()) return;
  last_line_ = text;
  ctx_.notify({std::string(text), std::string(caption), ui::Icon::Exclamation}, text);
}

void Run::end_refused(std::string_view reason) {
  ctx_.refuse(std::string(reason));
}

void Run::end_failed(std::string_view reason) {
  ctx_.fail(std::string(reason));
}

bool Run::sql(db::TableAccess& t, const std::string& statement) {
  ctx_.trace = settings.debug;
  ctx_.set_statement(statement);
  const bool sent = t.sql(statement);
  const int code = t.error_code();
  shared::sql_check(ctx_, t.status());
  return sent || code == db::kOk || code == db::kNoRecord;
}

bool Run::failed_call(const db::TableAccess& t, std::string_view what) {
  line(" error " + t.error() + " " + t.driver_error() + " " + std::string(what));
  return false;
}

}  // namespace posting
