#pragma once
// The schema of the catalogued tables in the database, and its version. The database keeps
// the version of the program that last brought it up to date (table ESQUEMA); the program
// brings an older database up to its own catalogue in ordered steps: the missing tables,
// then the missing columns of existing tables (with their defaults, in record order), then
// the missing indexes. A database newer than the program is refused. Columns are only ever
// added at the end of a record, so that SELECT * keeps filling buffers by position.
#include <string>
#include <vector>

namespace db {

// The version of the catalogue the program was built with. Its owner declares it once,
// raising it with each change to the catalogue that reaches users; 1 when none is declared
// (the layout of the databases made before versions were kept).
bool declare_schema_version(int version);
int schema_version();

struct SchemaChange {
  int from = 0;  // the database's version before (0: a database without tables)
  int to = 0;
  std::vector<std::string> tables;   // created
  std::vector<std::string> columns;  // added, as TABLE.COLUMN
  int indexes = 0;                   // created
};

// Brings the database of the current setting up to the catalogue, in one transaction.
// Throws Error when the database is newer than the program, when a table's columns do not
// stand in the record order the catalogue gives (they cannot be mended by adding), or when
// a statement fails; the database is then left as it was.
SchemaChange upgrade_schema();

// The created tables of upgrade_schema().
std::vector<std::string> create_schema();

// Tables of the current schema, upper case. Throws Error.
std::vector<std::string> existing_tables();

}  // namespace db
