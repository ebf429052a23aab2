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
#include "platform/db/schema.h"  // the schema set-up, for the callers of this header

namespace db {

// CREATE TABLE and CREATE INDEX statements (all IF NOT EXISTS). Throws Error for a key
// that names no field of the record.
std::vector<std::string> create_table_sql(const Record& record, Engine engine);
// The CREATE INDEX statements alone, one per key (IF NOT EXISTS), with the index names.
// Throws Error as above.
struct IndexSql {
  std::string name;
  std::string sql;
};
std::vector<IndexSql> create_index_sql(const Record& record, Engine engine);
// One column's definition: its name, type and default, as CREATE TABLE and ADD COLUMN
// write it.
std::string column_sql(const Record& record, const Field& field, Engine engine);
// The database name of a key's index.
std::string index_name(const Record& record, const Key& key);

}  // namespace db
