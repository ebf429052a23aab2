#include <gtest/gtest.h>

#include "platform/db/catalogue.h"
#include "platform/db/ddl.h"
#include "suite/tables.h"

namespace {

// Every suite table makes DDL on both engines (its keys name its own fields) and has a row
// identity, without which a change or a deletion could not find its row.
TEST(SuiteTables, DdlAndRowIdentity) {
  suite::register_tables();
  ASSERT_NE(db::catalogue_find("EMP"), nullptr);
  for (const db::TableInfo& t : db::catalogue()) {
    const auto record = t.make();
    EXPECT_NO_THROW(db::create_table_sql(*record, db::Engine::SQLite)) << t.name;
    EXPECT_NO_THROW(db::create_table_sql(*record, db::Engine::PostgreSQL)) << t.name;
    EXPECT_FALSE(record->identity().empty()) << t.name;
  }
}

// The parameters form's audit compares 69-byte images of its row.
TEST(SuiteTables, SettlementParametersRowIs69Bytes) {
  EXPECT_EQ(VLDRecord().image_size(), 69);
}

}  // namespace
