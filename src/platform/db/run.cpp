#include "platform/db/run.h"

#include <stdexcept>

#include "platform/db/literal.h"
#include "platform/db/procedures.h"
#include "platform/db/translate.h"

namespace db::detail {

std::unique_ptr<Cursor> run_text(const std::shared_ptr<Session>& session, std::string_view text,
                                 int bind, std::string& current) {
  std::unique_ptr<Cursor> result;
  check_statement(text);
  const std::vector<std::string> statements = split_statements(text);
  for (size_t i = 0; i < statements.size(); ++i) {
    current = translate(statements[i], session->engine);
    if (session->sqlite()) {
      if (auto call = procedure_call(current)) {
        const Procedure* proc = find_procedure(call->name);
        if (!proc) throw std::runtime_error("procedimiento almacenado desconocido: " + call->name);
        session->before_statement();
        (*proc)(call->args);
        continue;
      }
    }
    const bool guarded = session->guard_needed();
    if (guarded) {
      session->before_statement();
      session->guard_begin();
    }
    try {
      auto c = std::make_unique<Cursor>(session, current, bind, false);
      if (i + 1 == statements.size() && c->columns() > 0) result = std::move(c);
    } catch (...) {
      if (guarded) session->guard_fail();
      throw;
    }
  }
  return result;
}

}  // namespace db::detail
