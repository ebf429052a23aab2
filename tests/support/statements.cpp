#include "support/statements.h"

#include <gtest/gtest.h>

#include "platform/db/scalar.h"

namespace testsupport {

void exec(const std::string& sql) {
  const db::Status st = db::execute(sql);
  ASSERT_EQ(st.code, db::kOk) << sql << ": " << st.driver;
}

long long count(const std::string& sql) {
  return static_cast<long long>(db::scalar_number(sql));
}

long long count_rows(const std::string& table, const std::string& where) {
  db::Status st;
  const double n = db::scalar_number(
      "SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where), &st);
  EXPECT_EQ(st.code, db::kOk) << st.driver;
  return static_cast<long long>(n);
}

}  // namespace testsupport
