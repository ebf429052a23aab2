#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include <malloc.h>

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "platform/db/cursor.h"
#include "platform/db/literal.h"
#include "platform/db/native.h"
#include "platform/db/session.h"

namespace db {
namespace {

struct Setting {
  Engine engine = Engine::None;
  std::string url;
  std::string connect_string;  // what the SOCI backend gets
};

std::mutex g_mutex;
Setting g_setting;
std::atomic<uint64_t> g_generation{1};

// The thread's session. Once the thread's own objects are gone (a static destructor of the
// main thread at exit), each call gets a session of its own instead.
thread_local bool t_gone = false;
struct ThreadSession {
  std::shared_ptr<detail::Session> session;
  ~ThreadSession() {
    session.reset();
    t_gone = true;
  }
};
thread_local ThreadSession t_holder;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool has_key(std::string_view conn, std::string_view key) {
  const std::string l = lower(conn);
  for (size_t p = l.find(key); p != std::string::npos; p = l.find(key, p + 1)) {
    const bool start = p == 0 || std::isspace(static_cast<unsigned char>(l[p - 1]));
    size_t e = p + key.size();
    while (e < l.size() && l[e] == ' ') ++e;
    if (start && e < l.size() && l[e] == '=') return true;
  }
  return false;
}

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

Setting parse_url(std::string_view url_in) {
  const std::string url = trim(url_in);
  const std::string usage =
      "use sqlite3://db=ARCHIVO o postgresql://dbname=BASE host=SERVIDOR [port=.. user=..]";
  const size_t sep = url.find("://");
  if (url.empty() || sep == std::string::npos)
    throw Error("Conexión de base de datos no válida '" + detail::mask_password(url) +
                "': " + usage);
  const std::string scheme = lower(url.substr(0, sep));
  const std::string rest = trim(url.substr(sep + 3));
  Setting s;
  s.url = url;
  if (scheme == "sqlite3" || scheme == "sqlite") {
    s.engine = Engine::SQLite;
    s.connect_string = rest.find('=') == std::string::npos ? "db=" + rest : rest;
    if (!has_key(s.connect_string, "db") && !has_key(s.connect_string, "dbname"))
      throw Error("Conexión de base de datos no válida '" + url + "': falta db=ARCHIVO");
    // Threads wait for one another's writes instead of failing at once.
    if (!has_key(s.connect_string, "timeout")) s.connect_string += " timeout=30";
  } else if (scheme == "postgresql" || scheme == "postgres") {
    s.engine = Engine::PostgreSQL;
    // key=value pairs go to libpq as they are; anything else is a libpq URI.
    s.connect_string = rest.find('=') == std::string::npos ? url : rest;
  } else {
    throw Error("Motor de base de datos desconocido '" + scheme + "' en '" +
                detail::mask_password(url) + "': " + usage);
  }
  if (rest.empty()) throw Error("Conexión de base de datos no válida '" + url + "': " + usage);
  return s;
}

}  // namespace

namespace detail {

std::string mask_password(std::string_view conn) {
  std::string s(conn);
  // password=value (key=value settings), the value possibly quoted
  for (size_t p = lower(s).find("password"); p != std::string::npos;
       p = lower(s).find("password", p + 1)) {
    size_t e = p + 8;
    while (e < s.size() && s[e] == ' ') ++e;
    if (e >= s.size() || s[e] != '=') continue;
    ++e;
    while (e < s.size() && s[e] == ' ') ++e;
    size_t end = e;
    if (end < s.size() && s[end] == '\'') {
      end = s.find('\'', end + 1);
      end = end == std::string::npos ? s.size() : end + 1;
    } else {
      while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])) && s[end] != '&')
        ++end;
    }
    s = s.substr(0, e) + "***" + s.substr(end);
  }
  // user:password@host in a URI
  const size_t scheme = s.find("://");
  if (scheme != std::string::npos) {
    const size_t at = s.find('@', scheme + 3);
    const size_t colon = s.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
      s = s.substr(0, colon + 1) + "***" + s.substr(at);
  }
  return s;
}

std::string one_line(std::string_view text) {
  std::string s(text);
  // The engine's own message, without the backend's prefix and the statement echo.
  if (size_t p = s.find("ERROR:"); p != std::string::npos) s = s.substr(p + 6);
  if (size_t p = s.find(" while executing \""); p != std::string::npos) s = s.substr(0, p);
  if (size_t p = s.find(" while preparing \""); p != std::string::npos) s = s.substr(0, p);
  if (s.rfind("sqlite3_", 0) == 0) {
    if (size_t p = s.find(": "); p != std::string::npos) s = s.substr(p + 2);
  }
  if (size_t p = s.find('\n'); p != std::string::npos) s = s.substr(0, p);
  return mask_password(trim(s));
}

namespace {

// The engine's statement journals and page buffers are taken from the heap and given back
// with every statement; with the default thresholds each return hands the top of the heap
// back to the system and the next statement asks for it again (a system call and fresh
// pages each time). The process keeps what it freed instead, up to a bound.
void keep_freed_heap() {
#ifdef __GLIBC__
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
  });
#endif
}

}  // namespace

namespace {

void checkpoint(sqlite_api::sqlite3* db) {
  // Passive: copies what no reader still needs and waits for nobody; a failure leaves the
  // log for the next try.
  sqlite_api::sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

int on_log_commit(void* session, sqlite_api::sqlite3* db, const char*, int pages) {
  auto* s = static_cast<Session*>(session);
  s->log_pages = pages;
  if (!s->in_commit && pages >= Session::kCheckpointPages) checkpoint(db);
  return SQLITE_OK;
}
}  // namespace

Session::Session(Engine e, const std::string& connect_string, uint64_t gen)
    : engine(e), generation(gen) {
  keep_freed_heap();
  if (e == Engine::SQLite) {
    sql.open(*soci::factory_sqlite3(), connect_string);
    // WAL: readers and one writer at a time without blocking each other.
    std::string mode;
    sql << "PRAGMA journal_mode=WAL", soci::into(mode);
    sql << "PRAGMA synchronous=NORMAL";
    auto* be = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
    // Replaces the engine's automatic checkpoint.
    sqlite_api::sqlite3_wal_hook(be->conn_, &on_log_commit, this);
  } else {
    sql.open(*soci::factory_postgresql(), connect_string);
    sql << "SET client_min_messages = warning";
    sql << "SET datestyle = 'ISO, YMD'";
    sql << "SET client_encoding = 'UTF8'";
    // A backslash in a literal is a plain character, whatever the server's default.
    sql << "SET standard_conforming_strings = on";
    // A long walk's cursor is read to its end: planned as the statement alone would be, not
    // for its first rows.
    sql << "SET cursor_tuple_fraction = 1";
    // A prepared statement is planned for its values each time it runs. A plan kept for every
    // value is fixed after a few runs, while the tables a run fills may still be nearly empty:
    // it would go on scanning them as they grow.
    sql << "SET plan_cache_mode = force_custom_plan";
  }
}

// Cursors hold their session, so none is live when it goes.
Session::~Session() = default;

void Session::checkpoint_if_due() {
  if (!sqlite() || log_pages < kCheckpointPages) return;
  log_pages = 0;
  checkpoint(static_cast<soci::sqlite3_session_backend*>(sql.get_backend())->conn_);
}

namespace {
thread_local uint64_t sent = 0;
thread_local uint64_t savepoints = 0;
}  // namespace

void Session::before_statement() {
  ++sent;
  if (live_.empty()) return;
  for (Cursor* c : std::vector<Cursor*>(live_)) c->drain();
}

void Session::register_live(Cursor* c) {
  live_.push_back(c);
}

void Session::unregister_live(Cursor* c) {
  live_.erase(std::remove(live_.begin(), live_.end(), c), live_.end());
}

void Session::guard_begin() {
  ++savepoints;
  sql << (savepoint_set ? "RELEASE SAVEPOINT klld_stmt; SAVEPOINT klld_stmt"
                        : "SAVEPOINT klld_stmt");
  savepoint_set = true;
}

std::string Session::guard_prefix() {
  const char* text = savepoint_set ? "RELEASE SAVEPOINT klld_stmt; SAVEPOINT klld_stmt; "
                                   : "SAVEPOINT klld_stmt; ";
  savepoint_set = true;
  return text;
}

void Session::guard_fail() {
  ++savepoints;
  try {
    sql << "ROLLBACK TO SAVEPOINT klld_stmt";
  } catch (...) {
    // The transaction is gone; its commit reports it.
  }
}

bool Session::transaction_lost() {
  if (sqlite()) {
    auto* be = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
    return sqlite_api::sqlite3_get_autocommit(be->conn_) != 0;
  }
  auto* be = static_cast<soci::postgresql_session_backend*>(sql.get_backend());
  return PQtransactionStatus(be->conn_) != PQTRANS_INTRANS;
}

long long Session::last_insert_id() {
  auto* be = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  return sqlite_api::sqlite3_last_insert_rowid(be->conn_);
}

void Session::set_last_insert_id(long long id) {
  auto* be = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  sqlite_api::sqlite3_set_last_insert_rowid(be->conn_, id);
}

int Session::sqlite_extended_code() {
  if (!sqlite()) return 0;
  auto* be = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  return sqlite_api::sqlite3_extended_errcode(be->conn_);
}

std::shared_ptr<Session> thread_session() {
  const uint64_t gen = g_generation.load();
  if (!t_gone && t_holder.session && t_holder.session->generation == gen) return t_holder.session;
  Setting s;
  uint64_t g;
  {
    std::lock_guard lock(g_mutex);
    s = g_setting;
    g = g_generation.load();
  }
  if (!t_gone) t_holder.session.reset();
  if (s.engine == Engine::None) throw Error("No hay base de datos configurada (KLLD_DB)");
  std::shared_ptr<Session> session;
  try {
    session = std::make_shared<Session>(s.engine, s.connect_string, g);
  } catch (const std::exception& e) {
    throw Error("No se puede abrir la base de datos '" + mask_password(s.url) +
                "': " + one_line(e.what()));
  }
  if (!t_gone) t_holder.session = session;
  return session;
}

std::string code_text(int code) {
  switch (code) {
    case kOk:
      return {};
    case kNoRecord:
      return "Registro no disponible";
    case kNotFound:
      return "Registro no encontrado";
    case kDuplicate:
      return "Crea clave duplicada";
    case kNotOpen:
      return "Archivo no abierto";
    case kFileNotFound:
      return "Archivo no encontrado";
    case kAccessDenied:
      return "Acceso denegado";
    case kDriverError:
      return "Error del motor de base de datos";
    default:
      return "Error " + std::to_string(code);
  }
}

void set_status(Status& status, int code, std::string_view statement) {
  status.code = code;
  status.text = code_text(code);
  status.driver.clear();
  status.statement = shown_statement(statement);
}

void set_failure(Status& status, const std::exception& e, std::string_view statement,
                 Session* session) {
  int code = kDriverError;
  if (auto* se = dynamic_cast<const soci::sqlite3_soci_error*>(&e)) {
    const int ext = session ? session->sqlite_extended_code() : 0;
    if (ext == 2067 || ext == 1555) code = kDuplicate;  // CONSTRAINT_UNIQUE, _PRIMARYKEY
    if (ext == 0 && se->result() == 19 &&
        std::string_view(e.what()).find("UNIQUE constraint failed") != std::string_view::npos)
      code = kDuplicate;
  } else if (auto* pe = dynamic_cast<const soci::postgresql_soci_error*>(&e)) {
    if (pe->sqlstate() == "23505") code = kDuplicate;
  }
  set_status(status, code, statement);
  status.driver = one_line(e.what());
}

}  // namespace detail

void connect(std::string_view url) {
  Setting s = parse_url(url);
  {
    std::lock_guard lock(g_mutex);
    g_setting = s;
    g_generation.fetch_add(1);
  }
  detail::thread_session();  // throws Error when it cannot be opened
}

void disconnect() {
  {
    std::lock_guard lock(g_mutex);
    g_setting = Setting{};
    g_generation.fetch_add(1);
  }
  close_thread_session();
}

void close_thread_session() {
  if (!t_gone) t_holder.session.reset();
}

Engine engine() {
  std::lock_guard lock(g_mutex);
  return g_setting.engine;
}

const char* engine_name() {
  switch (engine()) {
    case Engine::SQLite:
      return "sqlite3";
    case Engine::PostgreSQL:
      return "postgresql";
    default:
      return "";
  }
}

std::string url() {
  std::lock_guard lock(g_mutex);
  return detail::mask_password(g_setting.url);
}

const char* concat_operator() {
  return "||";
}

std::string setting_from_environment() {
  const char* v = std::getenv("KLLD_DB");
  return v && *v ? std::string(v) : std::string("sqlite3://db=klld.db");
}

}  // namespace db

namespace db {

soci::session& native_session() {
  auto s = detail::thread_session();
  s->before_statement();
  return s->sql;
}

uint64_t statements_sent() {
  return detail::sent;
}

uint64_t savepoint_trips() {
  return detail::savepoints;
}

}  // namespace db
