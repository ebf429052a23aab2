/*
 * Gives the test process a private database and keeps it clean between tests. The first call of
 * open_test_database() connects, creates the tables and records the result in one static
 * TestDatabase, whose destructor removes the database at exit. DbTest::SetUp() goes through that
 * call before every test and then empties the tables. The two trigger classes change how the
 * database answers a write for as long as they live, and undo it in their destructors.
 */
#include "support/db_fixture.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

#include <fmt/format.h>

#include "platform/db/catalogue.h"
#include "platform/db/ddl.h"
#include "platform/db/meta.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"

namespace dbtest {
namespace {

struct TestDatabase {
  bool ready = false;
  std::string why;
  std::string sqlite_file;
  std::string base_url;  // pg: the server, without our schema
  std::string schema;
  std::string url;

  // The schema is dropped over a connection opened without it, and the SQLite files go only after
  // the disconnect. Errors are swallowed because an exception leaving a destructor would end the
  // process.
  ~TestDatabase() {
    if (!ready) return;
    try {
      if (!schema.empty()) {
        db::connect(base_url);
        db::execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
      }
      db::disconnect();
    } catch (...) {
    }
    if (!sqlite_file.empty())
      for (const char* suffix : {"", "-wal", "-shm"}) std::remove((sqlite_file + suffix).c_str());
  }
};

TestDatabase& database() {
  static TestDatabase d;
  return d;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string with_search_path(const std::string& url, const std::string& schema) {
  const size_t sep = url.find("://");
  const std::string rest = sep == std::string::npos ? url : url.substr(sep + 3);
  if (rest.find('=') != std::string::npos && rest.find('?') == std::string::npos)
    return url + " options='-csearch_path=" + schema + "'";
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
         schema;
}

void open_once(TestDatabase& d) {
  if (!pg_engine()) {
    const auto dir = std::filesystem::temp_directory_path();
    std::string path = (dir / "klld-test-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    // mkstemp serves only to find an unused name: its file is closed and removed, and the database
    // takes that name with ".db" added.
    if (fd < 0) throw std::runtime_error("no se pudo crear el archivo temporal de la prueba");
    ::close(fd);
    std::remove(path.c_str());
    d.sqlite_file = path + ".db";
    d.url = "sqlite3://db=" + d.sqlite_file;
    db::connect(d.url);
  } else {
    const char* pg = std::getenv("KLLD_TEST_PG");
    if (!pg || !*pg) {
      d.why = "KLLD_TEST_PG no nombra un servidor PostgreSQL";
      return;
    }
    d.base_url = pg;
    std::random_device rd;
    // The process id keeps parallel runs apart, and up to six random hex digits cover an id that
    // is used again.
    d.schema = fmt::format("klld_t{}_{:x}", ::getpid(), rd() & 0xffffff);
    db::connect(d.base_url);
    const db::Status st = db::execute("CREATE SCHEMA " + d.schema);
    if (st.code != db::kOk) throw std::runtime_error("CREATE SCHEMA: " + st.driver);
    d.url = with_search_path(d.base_url, d.schema);
    // The second connection carries the search path, so that unqualified table names resolve to
    // the new schema.
    db::connect(d.url);
  }
  db::create_schema();
  d.ready = true;
}

}  // namespace

bool pg_engine() {
  const char* e = std::getenv("KLLD_TEST_ENGINE");
  return e && std::string_view(e) == "pg";
}

bool open_test_database(std::string* why) {
  static std::once_flag once;
  TestDatabase& d = database();
  // A missing server is a normal return, so it is remembered and every later call gives the same
  // reason. If open_once() throws, the flag stays unset and the next call tries again.
  std::call_once(once, [&] { open_once(d); });
  if (!d.ready && why) *why = d.why;
  return d.ready;
}

void empty_tables() {
  // The catalogue is complete before main, so the text is built once per process.
  static const std::string text = [] {
    const bool pg = pg_engine();
    std::string out;
    bool numbered = false;
    for (const db::TableInfo& t : db::catalogue()) {
      out += "DELETE FROM " + t.name + ";";
      const auto proto = t.make();
      const db::detail::Meta m = db::detail::make_meta(*proto);
      // A negative index means the table has no automatic number to restart.
      if (m.autonum < 0) continue;
      numbered = true;
      // With false as its last argument, setval makes the next number 1; with true it would be 2.
      // The names are lowered because PostgreSQL folds unquoted names, but takes the column given
      // to pg_get_serial_sequence literally.
      if (pg)
        out += fmt::format("SELECT setval(pg_get_serial_sequence('{}', '{}'), 1, false);",
                           lower(m.table), lower(m.fields[m.autonum]->name()));
    }
    // SQLite creates sqlite_sequence only once a table with AUTOINCREMENT exists, hence the check.
    if (!pg && numbered) out += "DELETE FROM sqlite_sequence;";
    return out;
  }();
  if (pg_engine()) {
    // One round trip: the server takes the statements as one text.
    db::native_session() << text;
    return;
  }
  const db::Status st = db::execute(text);
  if (st.code != db::kOk) throw std::runtime_error("empty_tables: " + st.driver);
}

const std::string& test_url() {
  return database().url;
}

void DbTest::SetUp() {
  std::string why;
  // GTEST_SKIP returns from SetUp, so the tables are not touched without a database.
  if (!open_test_database(&why)) GTEST_SKIP() << why;
  empty_tables();
}

// Returning NULL from a BEFORE row trigger, or RAISE(IGNORE) on SQLite, skips that row without an
// error. Quotes are doubled for PostgreSQL: OLD.A = 'x' becomes OLD.A = ''x'' inside the body. The
// trigger's name is fixed, so two of these objects cannot live at once.
KeepOnDelete::KeepOnDelete(const std::string& table, const std::string& condition) : table_(table) {
  std::string quoted;  // the condition inside the function body, a quoted literal on pg
  for (char c : condition) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  const std::string text =
      pg_engine()
          ? "CREATE FUNCTION klld_keep_on_delete() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF " +
                quoted +
                " THEN RETURN NULL; END IF; RETURN OLD; END'; CREATE TRIGGER "
                "klld_keep_on_delete BEFORE DELETE ON " +
                table + " FOR EACH ROW EXECUTE FUNCTION klld_keep_on_delete()"
          : "CREATE TRIGGER klld_keep_on_delete BEFORE DELETE ON " + table + " WHEN " + condition +
                " BEGIN SELECT RAISE(IGNORE); END";
  // Sent whole: the layer would split the trigger's body at its semicolons.
  db::native_session() << text;
}

// On PostgreSQL the trigger goes first, since the function cannot be dropped while a trigger
// depends on it.
KeepOnDelete::~KeepOnDelete() {
  const db::Status st =
      db::execute(pg_engine() ? "DROP TRIGGER IF EXISTS klld_keep_on_delete ON " + table_ +
                                    "; DROP FUNCTION IF EXISTS klld_keep_on_delete()"
                              : std::string("DROP TRIGGER IF EXISTS klld_keep_on_delete"));
  EXPECT_EQ(st.code, db::kOk) << st.driver;
}

// The trigger fires per row, so an UPDATE that matches no row still succeeds.
RefuseOnUpdate::RefuseOnUpdate(const std::string& table) : table_(table) {
  const std::string text =
      pg_engine()
          ? "CREATE FUNCTION klld_refuse_on_update() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN "
            "RAISE EXCEPTION ''escritura rechazada''; END'; CREATE TRIGGER "
            "klld_refuse_on_update BEFORE UPDATE ON " +
                table + " FOR EACH ROW EXECUTE FUNCTION klld_refuse_on_update()"
          : "CREATE TRIGGER klld_refuse_on_update BEFORE UPDATE ON " + table +
                " BEGIN SELECT RAISE(ABORT, 'escritura rechazada'); END";
  db::native_session() << text;
}

RefuseOnUpdate::~RefuseOnUpdate() {
  const db::Status st =
      db::execute(pg_engine() ? "DROP TRIGGER IF EXISTS klld_refuse_on_update ON " + table_ +
                                    "; DROP FUNCTION IF EXISTS klld_refuse_on_update()"
                              : std::string("DROP TRIGGER IF EXISTS klld_refuse_on_update"));
  EXPECT_EQ(st.code, db::kOk) << st.driver;
}

}  // namespace dbtest
