#include "support/table_rows.h"

#include <gtest/gtest.h>

#include "platform/db/catalogue.h"
#include "platform/db/table.h"

namespace dbtest {

std::vector<std::string> table_rows(std::string_view table, std::string_view where) {
  std::vector<std::string> out;
  std::unique_ptr<db::Record> r = db::make_record(table);
  if (!r) {
    ADD_FAILURE() << "no table " << table;
    return out;
  }
  std::string order;
  for (const db::Field* f : r->identity())
    order += (order.empty() ? "" : ", ") + std::string(f->name());
  std::string sql = "SELECT * FROM " + std::string(r->table());
  if (!where.empty()) sql += " WHERE " + std::string(where);
  if (!order.empty()) sql += " ORDER BY " + order;
  db::TableAccess t(*r);
  if (!t.sql(sql)) {
    ADD_FAILURE() << sql << ": " << t.driver_error();
    return out;
  }
  while (t.next()) {
    std::string row;
    for (const db::Field* f : r->fields()) {
      if (!row.empty()) row += '\t';
      row += std::string(f->name()) + "=" + f->text();
    }
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace dbtest
