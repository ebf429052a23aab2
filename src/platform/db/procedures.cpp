/*
 * Runs a stored procedure by name on the calling thread's session. On SQLite the name is looked up
 * in a process-wide registry of C++ functions, filled by register_procedure and guarded by a
 * mutex; on other engines a CALL statement goes to the server. Either way, call_procedure turns
 * exceptions raised during the call into a Status.
 */
#include "platform/db/procedures.h"

#include <map>
#include <mutex>

#include <soci/soci.h>

#include "platform/db/session.h"
#include "platform/rt/text.h"

namespace db {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Procedure> procedures;
};

// Built on first use, so procedures can be registered even while other static objects are being
// initialised.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void register_procedure(std::string_view name, Procedure procedure) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.procedures[rt::name_key(name)] = std::move(procedure);
}

const Procedure* find_procedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.procedures.find(rt::name_key(name));
  // Entries are never removed, so the pointer stays valid (a later registration under
  // the same name replaces the function in place).
  return it == r.procedures.end() ? nullptr : &it->second;
}

bool plain_procedure_name(std::string_view name) {
  if (name.empty() || name.size() > 63) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

Status call_procedure(std::string_view name, const std::vector<std::string>& args) {
  Status st;
  std::string text = "CALL " + std::string(name) + "(";
  // Two arguments give "CALL name(:p1, :p2)"; the values themselves are bound later.
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", :p" : ":p") + std::to_string(i + 1);
  text += ")";
  // The name is the one part pasted into the statement, so it must pass this check before a
  // session is touched.
  if (!plain_procedure_name(name)) {
    detail::set_status(st, kDriverError, text);
    st.driver = "Nombre de procedimiento no valido: " + detail::one_line(name);
    return st;
  }
  // Declared outside the try so that the handler can use it; it is still null there if getting the
  // session failed.
  std::shared_ptr<detail::Session> session;
  bool guarded = false;
  try {
    session = detail::thread_session();
    session->before_statement();
    if (session->sqlite()) {
      // The registry lock is released before the procedure runs, so a procedure may itself call or
      // register others without deadlocking.
      const Procedure* proc = find_procedure(name);
      if (!proc)
        throw std::runtime_error("procedimiento almacenado desconocido: " + std::string(name));
      (*proc)(args);
    } else {
      // Set before guard_begin, so guard_fail also runs if guard_begin itself throws.
      guarded = session->guard_needed();
      if (guarded) session->guard_begin();
      std::vector<std::string> values = args;  // soci binds by reference
      soci::statement stmt(session->sql);
      for (std::string& v : values) stmt.exchange(soci::use(v));
      stmt.alloc();
      stmt.prepare(text);
      stmt.define_and_bind();
      stmt.execute(true);
    }
    detail::set_status(st, kOk, text);
  } catch (const std::exception& e) {
    if (guarded) session->guard_fail();
    detail::set_failure(st, e, text, session.get());
  }
  return st;
}

}  // namespace db
