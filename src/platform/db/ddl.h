#pragma once
// The schema of the catalogued tables on the engine in use. Columns follow the record
// order (SELECT * fills a buffer column by column). Text: SQLite TEXT COLLATE RTRIM,
// PostgreSQL char(n) (trailing blanks never count, a text is never NULL); dates: SQLite
// INTEGER yyyymmdd, PostgreSQL date (no date = NULL); times and stamps: SQLite TIME and
// DATETIME text, PostgreSQL time and timestamp;
// the autonumber: INTEGER PRIMARY KEY AUTOINCREMENT / identity. Keys become indexes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/record.h"

namespace db {

// CREATE TABLE and CREATE INDEX statements (all IF NOT EXISTS). Throws Error for a key
// that names no field of the record.
std::vector<std::string> create_table_sql(const Record& record, Engine engine);

// Creates the catalogued tables that are missing, with their indexes, in one transaction
// (the indexes of existing tables too, when missing). Returns the tables it created.
// Throws Error.
std::vector<std::string> create_schema();

// Tables of the current schema, upper case. Throws Error.
std::vector<std::string> existing_tables();

}  // namespace db
