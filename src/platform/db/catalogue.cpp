/*
 * Keeps one process-wide list of table descriptions and answers name lookups by scanning it.
 * Registration takes a table's column keys from a prototype record when none are given, and
 * is_column compares names in that same rt::name_key form, so both sides must keep using it.
 */
#include "platform/db/catalogue.h"

#include "platform/rt/text.h"

namespace db {
namespace {

// Filled by static initialisers of the units that define tables, before main; read only
// afterwards, so lookups need no lock.
std::vector<TableInfo>& tables() {
  // Built on the first call, so registration works whatever order the units' static initialisers
  // run in.
  static std::vector<TableInfo> t;
  return t;
}

}  // namespace

void catalogue_register(TableInfo info) {
  if (catalogue_find(info.name)) return;
  if (info.columns.empty() && info.make) {
    auto proto = info.make();
    for (const Field* f : proto->fields()) info.columns.push_back(rt::name_key(f->name()));
  }
  tables().push_back(std::move(info));
}

const std::vector<TableInfo>& catalogue() {
  return tables();
}

// The pointer goes into the vector, so a later registration may leave it dangling.
const TableInfo* catalogue_find(std::string_view table) {
  for (const TableInfo& i : tables())
    if (rt::same_name(i.name, table)) return &i;
  return nullptr;
}

std::unique_ptr<Record> make_record(std::string_view table) {
  const TableInfo* i = catalogue_find(table);
  return i ? i->make() : nullptr;
}

bool is_column(std::string_view table, std::string_view field) {
  const TableInfo* i = catalogue_find(table);
  if (!i) return false;
  // For table CUST, "CUST:ID" is looked up as ID, while "ORD.ID" is refused here.
  if (auto sep = field.find_first_of(":."); sep != std::string_view::npos) {
    if (!rt::same_name(field.substr(0, sep), table)) return false;
    field = field.substr(sep + 1);
  }
  const std::string f = rt::name_key(field);
  for (const std::string& c : i->columns)
    if (c == f) return true;
  return false;
}

bool is_column(std::string_view qualified) {
  const auto sep = qualified.find_first_of(":.");
  if (sep == std::string_view::npos) return false;
  return is_column(qualified.substr(0, sep), qualified.substr(sep + 1));
}

}  // namespace db
