/*
 * Turns a failed status into a stop box or a log line, then hands the statement to the trace. The
 * text comes from ctx.statement() at the time of the check, so a check must run before another
 * statement replaces it.
 */
#include "shared/sql_check.h"

#include "platform/proc/run_item.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"

namespace shared {
namespace {

// A lookup that finds nothing is a normal outcome here, not an error.
bool failed(const db::Status& s) {
  return s.code != db::kOk && s.code != db::kNoRecord && s.code != db::kNotFound;
}

// A web error inside an item ends it as a stop box would.
void end_item_in_web(run::Context& ctx, const std::string& text) {
  if (ctx.web() && proc::in_item()) throw proc::ItemStopped(text);
}

}  // namespace

void sql_check(run::Context& ctx, const db::Status& status) {
  const std::string statement = rt::trim(ctx.statement());
  if (failed(status)) {
    if (ctx.desktop()) {
      const std::string text = status.text + " - " + status.driver + " - " + statement;
      // The stop box may leave by ItemStopped; the line is logged before the rethrow, which skips
      // the trace below.
      try {
        ui::stop(text);
      } catch (const proc::ItemStopped&) {
        ctx.line(" Error " + text);
        throw;
      }
      ctx.line(" Error " + text);
    } else {
      const std::string text = " error " + status.text + " " + status.driver + " " + statement;
      ctx.line(text);
      end_item_in_web(ctx, text);
    }
  }
  ctx.traced(statement);
}

void sql_check_reversal(run::Context& ctx, const db::Status& status) {
  const std::string statement = rt::trim(ctx.statement());
  if (failed(status)) {
    if (ctx.desktop()) {
      ui::set_clipboard(statement);
      ui::stop(status.text + " ERROR_SQL " + statement + " " + status.driver);
    } else {
      const std::string text =
          " ERROR " + status.text + " ERROR_SQL " + statement + " " + status.driver;
      // Logged first, because the next call may throw.
      ctx.line(text);
      end_item_in_web(ctx, text);
    }
  }
  // Passed as a callable, so the joined text is built only if traced() calls it.
  ctx.traced([&] { return " LOC:FILTRADO " + statement; });
}

}  // namespace shared
