#include "platform/db/run.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/db/literal.h"
#include "platform/db/procedures.h"
#include "platform/db/translate.h"

namespace db::detail {

namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Statements = std::shared_ptr<const std::vector<Statement>>;

// The statements of a text. One that goes as it stands is not read at all; any other sent
// again (the same statement in a loop) is checked, read and translated once: the thread keeps
// the last few hundred, for the engine it sent them to. Shared, so that a procedure run by
// one of them may send texts of its own meanwhile.
Statements statements_of(std::string_view text, Engine engine) {
  if (as_written(text)) {
    check_statement(text);
    auto one = std::make_shared<std::vector<Statement>>(1);
    one->front().sql = text;
    return one;
  }
  constexpr size_t kKept = 256;
  thread_local std::unordered_map<std::string, Statements, TextHash, std::equal_to<>> kept;
  thread_local Engine kept_for = engine;
  if (kept_for != engine) {
    kept.clear();
    kept_for = engine;
  }
  if (const auto it = kept.find(text); it != kept.end()) return it->second;
  check_statement(text);
  if (kept.size() >= kKept) kept.clear();
  auto made = std::make_shared<const std::vector<Statement>>(statements_for(text, engine));
  kept.emplace(std::string(text), made);
  return made;
}

}  // namespace

std::unique_ptr<Cursor> run_text(const std::shared_ptr<Session>& session, std::string_view text,
                                 int bind, std::string& current, long long* affected) {
  std::unique_ptr<Cursor> result;
  const Statements kept = statements_of(text, session->engine);
  const std::vector<Statement>& statements = *kept;
  for (size_t i = 0; i < statements.size(); ++i) {
    const Statement& st = statements[i];
    current = st.sql;
    if (st.call) {
      const Procedure* proc = find_procedure(st.call->name);
      if (!proc) throw std::runtime_error("procedimiento almacenado desconocido: " + st.call->name);
      session->before_statement();
      (*proc)(st.call->args);
      if (affected) *affected = 0;
      continue;
    }
    // The savepoint goes in the statement's own round trip.
    const bool guarded = session->guard_needed();
    try {
      auto c = std::make_unique<Cursor>(session, current, bind, false,
                                        guarded ? session->guard_prefix() : std::string());
      if (affected) *affected = c->affected();
      if (i + 1 == statements.size() && c->columns() > 0) result = std::move(c);
    } catch (...) {
      if (guarded) session->guard_fail();
      throw;
    }
  }
  return result;
}

}  // namespace db::detail
