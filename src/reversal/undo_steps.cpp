// The reversal run's helpers.
#include "reversal/undo_steps.h"

#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/sql_check.h"

namespace reversal {

bool Settings::integrated() const {
  return NativaMCH == 1 && rt::trim(DevIntegrada) == "S";
}

bool Settings::reverse_accumulations() const {
  return rt::upper(rt::trim(ReversarAcu)) == "S";
}

void Run::box(std::string_view text, std::string_view caption) {
  if (!web()) ui::message(text, caption, ui::Icon::Exclamation);
}

bool Run::refuse(std::string_view log_line, std::string_view box_text, std::string_view caption) {
  line(log_line);
  box(box_text, caption);
  ctx().refuse(std::string(rt::trim(log_line)));
  return false;
}

bool Run::sql(db::TableAccess& t, std::string_view statement) {
  ctx().set_statement(statement);
  t.sql(statement);
  shared::sql_check_reversal(ctx(), t.status());
  const int code = t.error_code();
  return code == db::kOk || code == db::kNoRecord || code == db::kNotFound;
}

bool Run::failed_call(const db::TableAccess& t, std::string_view what) {
  line(" ERROR " + t.error() + " " + t.driver_error() + " " + std::string(what));
  return false;
}

void Run::stop_step() {
  line(" FINALIZA PROCESO PROCEDURE RETURN ");
  stop = true;
  finish();
}

void Run::finish() {
  GLO.TREG = 0;
  det_.flush();
}

std::string Run::employee() {
  return rt::trim(LQE.EMPLEADO.text());
}

}  // namespace reversal
