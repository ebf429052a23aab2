#pragma once
// The database of a test process. KLLD_TEST_ENGINE picks the engine: sqlite (the default)
// or pg, on the server KLLD_TEST_PG names (a connection setting as db::connect takes it).
// Each process gets a database of its own, created on first use with every catalogued
// table: a temporary SQLite file, or a fresh PostgreSQL schema (dropped at exit).
#include <string>

#include <gtest/gtest.h>

#include "platform/db/connection.h"

namespace dbtest {

bool pg_engine();  // KLLD_TEST_ENGINE=pg

// Connects the process to its database (once) and creates the catalogued tables that are
// missing. False, with the reason, when the engine has no server (pg without KLLD_TEST_PG);
// a server that fails fails the test process loudly instead.
bool open_test_database(std::string* why = nullptr);

// Deletes the rows of every catalogued table and restarts their row numbers.
void empty_tables();

// The setting the process's database was opened with (to come back to it after a test
// that connects elsewhere).
const std::string& test_url();

// While it lives, a trigger of the database keeps the rows of `table` that `condition` (SQL
// on the row's columns, as OLD.COL) selects from every DELETE, silently: the statement then
// reaches fewer rows than it matched, on either engine.
class KeepOnDelete {
 public:
  KeepOnDelete(const std::string& table, const std::string& condition);
  ~KeepOnDelete();
  KeepOnDelete(const KeepOnDelete&) = delete;
  KeepOnDelete& operator=(const KeepOnDelete&) = delete;

 private:
  std::string table_;
};

// While it lives, a trigger of the database refuses every UPDATE of `table` with an error,
// on either engine: a write that the engine turns down.
class RefuseOnUpdate {
 public:
  explicit RefuseOnUpdate(const std::string& table);
  ~RefuseOnUpdate();
  RefuseOnUpdate(const RefuseOnUpdate&) = delete;
  RefuseOnUpdate& operator=(const RefuseOnUpdate&) = delete;

 private:
  std::string table_;
};

// Base fixture of the database tests: skipped on pg without a server; every test starts
// with empty tables. A fixture deriving from it calls DbTest::SetUp() first and returns
// when IsSkipped().
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  static bool pg() { return pg_engine(); }
};

}  // namespace dbtest
