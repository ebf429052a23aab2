/*
 * Runs statements for callers that want a status or a single value and no cursor. A std::exception
 * raised while getting the session or running the text becomes a failed Status instead of leaving
 * the function. The session pointer is declared outside the try so that the handler can still pass
 * it on, null when the session itself was not obtained. The value readers share one helper, which
 * asks for at most one column and picks the bound or the plain path by whether args is null.
 */
#include "platform/db/scalar.h"

#include <fmt/format.h>

#include "platform/db/run.h"
#include "platform/db/session.h"

namespace db {
namespace {

// The first value of the result, as text (numbers plainly, dates as the engine gives them).
// args: the values of a bound statement; null for text as it stands.
std::optional<std::string> first_value(std::string_view text, const Args* args, Status& st) {
  std::string current(text);
  std::shared_ptr<detail::Session> session;
  try {
    session = detail::thread_session();
    auto c = args ? detail::run_bound(session, text, *args, 1, current)
                  : detail::run_text(session, text, 1, current);
    // Set before the row is fetched: no row or a NULL still reports kOk, while a fetch that throws
    // replaces it with the failure.
    detail::set_status(st, kOk, current);
    if (!c || !c->next()) return std::nullopt;
    const detail::CellView v = c->cell(0);
    switch (v.kind) {
      case detail::CellKind::Null:
        return std::nullopt;
      case detail::CellKind::Int:
        return std::to_string(v.i);
      case detail::CellKind::Real:
        return fmt::format("{}", v.d);
      case detail::CellKind::Text: {
        std::string s(v.s);
        // "AB  " is cut from position 2; for a text of blanks alone the search gives npos, and
        // npos + 1 wraps to 0, so everything goes.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
      }
    }
  } catch (const std::exception& e) {
    detail::set_failure(st, e, args ? with_values(current, *args) : current, session.get());
  }
  return std::nullopt;
}

}  // namespace

Status execute(std::string_view text) {
  Status st;
  std::string current(text);
  std::shared_ptr<detail::Session> session;
  try {
    session = detail::thread_session();
    long long rows = 0;
    detail::run_text(session, text, 0, current, &rows);
    detail::set_status(st, kOk, current);
    st.rows = rows;
  } catch (const std::exception& e) {
    detail::set_failure(st, e, current, session.get());
  }
  return st;
}

Status execute_whole(std::string_view text) {
  Status st;
  const std::string current(text);
  std::shared_ptr<detail::Session> session;
  try {
    session = detail::thread_session();
    session->before_statement();
    const bool guarded = session->guard_needed();
    if (guarded) session->guard_begin();
    // Entered once the savepoint is set, so guard_fail answers a failure of the statement alone;
    // the rethrow lets the outer handler fill the status.
    try {
      session->sql << current;
    } catch (...) {
      if (guarded) session->guard_fail();
      throw;
    }
    detail::set_status(st, kOk, current);
  } catch (const std::exception& e) {
    detail::set_failure(st, e, current, session.get());
  }
  return st;
}

std::optional<std::string> scalar(std::string_view text, Status* status) {
  Status st;
  auto v = first_value(text, nullptr, st);
  if (status) *status = st;
  return v;
}

std::optional<std::string> scalar(std::string_view text, const Args& args, Status* status) {
  Status st;
  auto v = first_value(text, &args, st);
  if (status) *status = st;
  return v;
}

double scalar_number(std::string_view text, Status* status) {
  Status st;
  auto v = first_value(text, nullptr, st);
  if (status) *status = st;
  if (!v) return 0;
  // stod takes the leading number, so "12 kg" gives 12; text it cannot convert gives 0 while the
  // status stays kOk.
  try {
    return std::stod(*v);
  } catch (...) {
    return 0;
  }
}

std::string quote(std::string_view text) {
  return detail::quote(text);
}

}  // namespace db
