#include "platform/db/run.h"

#include <cctype>
#include <stdexcept>
#include <unordered_map>

#include "platform/db/bound.h"
#include "platform/db/literal.h"
#include "platform/db/procedures.h"
#include "platform/db/timing.h"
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

// A SELECT: it writes nothing (a WITH, which may, is not taken for one).
bool reads_only(std::string_view sql) {
  const size_t at = sql.find_first_not_of(" \t\r\n(");
  if (at == std::string_view::npos) return false;
  const auto starts = [&](std::string_view word) {
    if (sql.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(sql[at + i])) != word[i]) return false;
    return sql.size() - at == word.size() ||
           !std::isalnum(static_cast<unsigned char>(sql[at + word.size()]));
  };
  return starts("SELECT");
}

// The statement that declares sql as the cursor name on the server. Outside a transaction
// it is held past the commit of its own statement.
std::string declare(const Session& session, const std::string& name, const std::string& sql) {
  return "DECLARE " + name + " NO SCROLL CURSOR " + (session.tx_depth > 0 ? "" : "WITH HOLD ") +
         "FOR " + sql;
}

std::string cursor_name() {
  thread_local uint64_t made = 0;
  return "klld_walk_" + std::to_string(++made);
}

bool on_server(const Session& session, size_t chunk, const std::string& sql) {
  return chunk > 0 && session.pg() && reads_only(sql);
}

}  // namespace

std::unique_ptr<Cursor> run_text(const std::shared_ptr<Session>& session, std::string_view text,
                                 int bind, std::string& current, long long* affected,
                                 size_t chunk) {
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
    const bool last = i + 1 == statements.size();
    try {
      if (last && on_server(*session, chunk, current)) {
        const std::string name = cursor_name();
        const Cursor opening(session, declare(*session, name, current), 0, false,
                             guarded ? session->guard_prefix() : std::string());
        auto c = std::make_unique<Cursor>(session, name, chunk, bind);
        if (affected) *affected = c->affected();
        if (c->columns() > 0) result = std::move(c);
        continue;
      }
      auto c = std::make_unique<Cursor>(session, current, bind, false,
                                        guarded ? session->guard_prefix() : std::string());
      if (affected) *affected = c->affected();
      if (last && c->columns() > 0) result = std::move(c);
    } catch (...) {
      if (guarded) session->guard_fail();
      throw;
    }
  }
  return result;
}

std::unique_ptr<Cursor> run_bound(const std::shared_ptr<Session>& session, std::string_view text,
                                  const Args& args, int bind, std::string& current,
                                  long long* affected, size_t chunk) {
  const Statements kept = statements_of(text, session->engine);
  if (kept->size() != 1 || kept->front().call)
    throw std::runtime_error(
        "Una sentencia con valores ligados es una sola sentencia y no llama procedimientos");
  const std::string& sql = kept->front().sql;
  current = sql;
  for (const Arg& a : args) {
    if (a.kind() == Arg::Kind::Refused) throw std::runtime_error(a.text());
    if (a.kind() == Arg::Kind::Text)
      if (auto problem = text_problem(a.text(), "El valor")) throw std::runtime_error(*problem);
  }
  const std::vector<CellKind> kinds = kinds_of(args);
  if (on_server(*session, chunk, sql)) {
    // A read: no guard, as below.
    const std::string name = cursor_name();
    BoundStatement opening(*session, declare(*session, name, sql), kinds, 0, true);
    opening.set(args);
    {
      const TimedStatement timed(opening.text);
      session->before_statement();
      opening.st.execute(true);
    }
    auto c = std::make_unique<Cursor>(session, name, chunk, bind);
    if (affected) *affected = c->affected();
    if (c->columns() == 0) c.reset();
    return c;
  }
  std::string key;
  key.reserve(sql.size() + kinds.size() + 8);
  key += std::to_string(bind);
  for (CellKind k : kinds) key += static_cast<char>('0' + static_cast<int>(k));
  key += '\n';
  key += sql;
  // A read changes nothing that a savepoint would keep: it goes without the guard's round
  // trip of its own. Should the engine fail it, the transaction is lost and its commit says
  // so, as with the changes that cannot collide.
  const bool guarded = session->guard_needed() && !reads_only(sql);
  try {
    if (guarded) session->guard_begin();
    auto it = session->bound.find(key);
    if (it == session->bound.end()) {
      auto made = std::make_shared<BoundStatement>(*session, sql, kinds, bind);
      if (session->bound.size() >= Session::kBoundKept) session->bound.clear();
      it = session->bound.emplace(key, std::move(made)).first;
    }
    const std::shared_ptr<BoundStatement> st = it->second;
    if (st->reader) st->reader->drain();
    st->set(args);
    auto c = std::make_unique<Cursor>(session, st);
    if (affected) *affected = c->affected();
    if (c->columns() == 0) c.reset();
    return c;
  } catch (...) {
    if (guarded) session->guard_fail();
    // A statement the engine refused is prepared anew next time (its table may have changed).
    session->bound.erase(key);
    throw;
  }
}

}  // namespace db::detail
