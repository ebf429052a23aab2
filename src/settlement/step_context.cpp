// The step context's ways to the run: the box, the refusal, the statements and their check.
#include "settlement/step_context.h"

#include "platform/rt/text.h"
#include "platform/ui/message.h"

namespace settlement {

void StepContext::box(std::string_view text, std::string_view caption) {
  if (web()) return;
  last_line_ = text;
  ctx_.notify({std::string(text), std::string(caption), ui::Icon::Exclamation}, text);
}

bool StepContext::refuse(std::string_view log_line, std::string_view box_text,
                         std::string_view caption) {
  line(log_line);
  box(box_text, caption);
  if (rules_.refusal_ends_run) ctx_.refuse(rt::trim(log_line));
  return false;
}

bool StepContext::sql(db::TableAccess& t, const std::string& statement) {
  ctx_.set_statement(statement);
  const bool sent = t.sql(statement);
  rules_.sql_check(ctx_, t.status());
  return sent;
}

bool StepContext::sql(db::TableAccess& t, std::string_view text, const db::Args& args) {
  const bool sent = t.sql(text, args);
  // The values are written into the statement only where someone reads them.
  ctx_.set_statement(sent && !tracing() ? std::string(text) : db::with_values(text, args));
  rules_.sql_check(ctx_, t.status());
  return sent;
}

bool StepContext::failed_call(const db::TableAccess& t, std::string_view what) {
  line(rules_.error_word + t.error() + " " + t.driver_error() + " " + std::string(what));
  return false;
}

}  // namespace settlement
