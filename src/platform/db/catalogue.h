#pragma once
// The catalogue: every table the module touches, known by a prototype record. The DDL of
// each engine, column checks and generic access by table name come from it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/record.h"

namespace db {

struct TableInfo {
  std::string name;  // SQL name = prefix
  std::function<std::unique_ptr<Record>()> make;
  std::vector<std::string> columns;  // upper case, in record order (filled on registration)
};

// A table registered twice (same name) keeps its first registration.
void catalogue_register(TableInfo info);
const std::vector<TableInfo>& catalogue();
const TableInfo* catalogue_find(std::string_view table);  // without regard to case
// A fresh buffer of the table, or null when the catalogue does not know it.
std::unique_ptr<Record> make_record(std::string_view table);
// True when "TABLE.FIELD" / "TABLE:FIELD" (or FIELD of table) names a catalogued column.
bool is_column(std::string_view table, std::string_view field);
bool is_column(std::string_view qualified);

template <class R>
bool catalogue_add() {
  R proto;
  catalogue_register({proto.table(), [] { return std::make_unique<R>(); }, {}});
  return true;
}

}  // namespace db
