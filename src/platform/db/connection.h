#pragma once
// The database in use: one process-wide setting; each thread opens its own session on it
// the first time it needs one.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace db {

enum class Engine { None, SQLite, PostgreSQL };

// A setting that cannot be used or a database that cannot be reached. what() is one line
// the host can print as it stands (a password in the setting is never shown).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// url: "sqlite3://db=klld.db" (also "sqlite3://klld.db"), "postgresql://dbname=klld
// host=127.0.0.1 port=5432 user=klld" (also a libpq URI "postgresql://user@host/db").
// Opens a session on the calling thread to check it; throws Error. Sessions of other
// threads on an earlier setting are replaced at their next call.
void connect(std::string_view url);
// Forgets the setting and closes the calling thread's session.
void disconnect();
// Closes the calling thread's session (a later call opens a new one).
void close_thread_session();

Engine engine();            // of the current setting; None before connect()
const char* engine_name();  // "sqlite3", "postgresql" or ""
std::string url();          // the setting, its password masked

// The concatenation operator of the engine ("||" on both engines here).
const char* concat_operator();

// The statements the calling thread has sent so far, on any setting (for benches).
uint64_t statements_sent();
// The round trips the calling thread has spent on statement savepoints of their own (set
// before a statement, or rolled back to after its failure), beyond statements_sent().
uint64_t savepoint_trips();

// The setting the host uses: KLLD_DB, else the SQLite file klld.db in the working folder.
std::string setting_from_environment();

}  // namespace db
