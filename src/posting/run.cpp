// The posting run's working values and its ways to the run's context: lines, boxes, the SQL
// check and the result.
#include "platform/ui/message.h"
#include "posting/concept_cache.h"
#include "posting/posting.h"
#include "shared/module_globals.h"
#include "shared/sql_check.h"

namespace posting {
// The two flags are set only by exactly "1"; a blank or another value leaves them false.
Input input_of(const shared::RunValues& v) {
  Input in;
  in.scope = v.TIPO_LIQ.get();
  in.deferred = v.APLAZA == "1";
  in.deferring = v.APLAZAGEN == "1";
  in.settlements = v.LQLQE.entries();
  return in;
}

// The list is built from the member input, since the parameter has been moved from by then; input
// must therefore stay declared before list in the class.
Run::Run(run::Context& ctx, shared::VoucherFile& det, Steps& steps, Input in)
    : input(std::move(in)),
      list(input.settlements),
      ctx_(ctx),
      det_(det),
      steps_(steps),
      concepts_(std::make_unique<ConceptCache>()) {}

// Defined here, where ConceptCache is a complete type, as its unique_ptr needs for the deletion.
Run::~Run() = default;

// A web run returns at once, so last_line_ keeps its earlier text there.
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

// A statement that finds no record still counts as success; callers learn about rows from the
// table itself.
bool Run::sql(db::TableAccess& t, const std::string& statement) {
  ctx_.trace = settings.debug;
  ctx_.set_statement(statement);
  const bool sent = t.sql(statement);
  const int code = t.error_code();
  shared::sql_check(ctx_, t.status());
  return sent || code == db::kOk || code == db::kNoRecord;
}

// The context gets the text with its values filled in when debugging or when the statement failed,
// otherwise the text with its placeholders.
bool Run::sql(db::TableAccess& t, std::string_view text, const db::Args& args) {
  ctx_.trace = settings.debug;
  const bool sent = t.sql(text, args);
  ctx_.set_statement(sent && !settings.debug ? std::string(text) : db::with_values(text, args));
  const int code = t.error_code();
  shared::sql_check(ctx_, t.status());
  return sent || code == db::kOk || code == db::kNoRecord;
}

// Returns false so that a caller can log the error and leave in one statement.
bool Run::failed_call(const db::TableAccess& t, std::string_view what) {
  line(" error " + t.error() + " " + t.driver_error() + " " + std::string(what));
  return false;
}

}  // namespace posting
