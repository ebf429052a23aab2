#pragma once
// The engines a bench runs on: SQLite on a file of its own always; PostgreSQL when
// KLLD_TEST_PG names a server, in a schema of its own. The file and the schema go at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/db/connection.h"
#include "platform/db/ddl.h"
#include "platform/db/scalar.h"

namespace bench {

// Stops the bench when a statement of its set-up failed.
inline void check(const db::Status& st, const char* what) {
  if (st.code != db::kOk) {
    std::fprintf(stderr, "%s: %s\n", what, st.driver.c_str());
    std::exit(1);
  }
}

// Milliseconds that f takes.
template <class F>
double millis(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Engine {
  std::string name;  // "sqlite" or "pg"
  std::string url;
  std::string base;    // pg: the server, for dropping the schema
  std::string schema;  // pg
  bool pg() const { return name == "pg"; }
};

class Engines {
 public:
  // tag names the file and the schema, with the process number.
  explicit Engines(const std::string& tag)
      : file_(fmt::format("/tmp/klld-bench-{}-{}.db", tag, ::getpid())) {
    list_.push_back({"sqlite", "sqlite3://db=" + file_, {}, {}});
    if (const char* pg = std::getenv("KLLD_TEST_PG"); pg && *pg) {
      const std::string schema = fmt::format("klld_bench_{}_{}", tag, ::getpid());
      list_.push_back(
          {"pg", std::string(pg) + " options='-csearch_path=" + schema + "'", pg, schema});
      db::connect(pg);
      db::execute("CREATE SCHEMA " + schema);
    }
  }
  ~Engines() {
    for (const Engine& e : list_)
      if (!e.schema.empty()) {
        db::connect(e.base);
        db::execute("DROP SCHEMA " + e.schema + " CASCADE");
      }
    db::disconnect();
    for (const char* s : {"", "-wal", "-shm"}) std::remove((file_ + s).c_str());
  }
  Engines(const Engines&) = delete;
  Engines& operator=(const Engines&) = delete;

  const std::vector<Engine>& list() const { return list_; }
  const Engine* current() const { return current_; }

  // Connects to e with the schema made; true when it was not the engine in use.
  bool use(const Engine& e) {
    if (current_ == &e) return false;
    db::connect(e.url);
    db::create_schema();
    current_ = &e;
    return true;
  }

 private:
  std::string file_;
  std::vector<Engine> list_;
  const Engine* current_ = nullptr;
};

}  // namespace bench
